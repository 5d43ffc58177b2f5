// The settings file that ordalint-each reads (.ordalint.json, in the file's
// folder or the nearest folder above it), applied to each document as the
// command line applies it: what it sets aside is never shown. It is looked
// for and read again at each check, or, when the client watches files for
// the server, only once it says that one changed. A file with an error is
// said once (again only when its error changes, or after it was mended) and
// the document is checked without it.
#pragma once

#include <map>
#include <string>

#include "SetAside.h"

// Where the settings files are: the disk for the programs (diskSettingsFiles),
// none for a page that has no folders.
class SettingsFiles
{
public:
  // As findInFolderOrAbove: the settings file of the file at path, "" when none.
  virtual bool find(const std::string& path, std::string* found, std::string* error) = 0;
  // As loadConfigFile.
  virtual bool load(const std::string& path, SetAside* settings, std::string* error) = 0;
  // The file's bytes, for an edit of it; false when it cannot be read.
  virtual bool read(const std::string& path, std::string* text) = 0;
  // The name looked for: configFileName.
  virtual const char* fileName() = 0;

protected:
  ~SettingsFiles() = default;
};

// The files on disk, through src/settings and the foundation.
SettingsFiles* diskSettingsFiles();

class Settings
{
public:
  explicit Settings(SettingsFiles* files) : m_files(files) {}

  struct Applied
  {
    std::string file;               // the settings file, "" when none applies
    const SetAside* aside = NULL;    // what it sets aside; NULL when none, or with an error
    std::string error;              // an error not said before: to be shown
  };
  // The settings of the document at path (a file's path).
  Applied of(const std::string& path);

  // The client tells when a settings file changes: read once, then again after changed().
  bool watched = false;
  void changed();

  bool available() const { return m_files != NULL; }
  // Where the settings file of the document at path is, or would be made (in
  // its folder), and its text ("" when there is none yet).
  bool fileFor(const std::string& path, std::string* file, std::string* text, bool* exists);

private:
  struct Loaded
  {
    bool ok = false;
    SetAside settings;
    std::string error;
  };
  // The error to say of a file (or a folder whose file cannot be used): "" when it was said last, or there is none.
  std::string unsaid(const std::string& where, const std::string& error);

  SettingsFiles* m_files;
  std::map<std::string, std::string> m_folders; // a folder and its settings file, while watched
  std::map<std::string, Loaded> m_loaded;       // a settings file as last read
  std::map<std::string, std::string> m_said;    // the error said last of a file or folder, while it lasts
};
