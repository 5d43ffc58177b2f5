// The settings files on disk, found and read as ordalint-each finds and
// reads them.
#include "ConfigFile.h"
#include "Settings.h"
#include "WriteFile.h"

namespace {

class DiskSettingsFiles final : public SettingsFiles
{
public:
  bool find(const std::string& path, std::string* found, std::string* error) override
  {
    return findInFolderOrAbove(path.c_str(), configFileName, found, error);
  }
  bool load(const std::string& path, SetAside* settings, std::string* error) override
  {
    return loadConfigFile(path, settings, error);
  }
  bool read(const std::string& path, std::string* text) override
  {
    std::string error;
    // A caller of read learns only that it failed: the message stays in this local, and a result
    // other than Read gives false.
    return readWholeFile(path.c_str(), configFileLimit, text, &error) == ReadWholeResult::Read;
  }
  const char* fileName() override { return configFileName; }
};

} // namespace

SettingsFiles* diskSettingsFiles()
{
  // Made at the first call and kept to the process's end, so the pointer stays valid; callers
  // share it and do not delete it.
  static DiskSettingsFiles files;
  return &files;
}
