/*
 * Finds and loads the settings file that applies to a document. While watched is set, the file
 * found for each folder and its loaded contents are cached until changed() empties both; otherwise
 * each call looks again.
 */
#include "Settings.h"

static std::string folderOf(const std::string& path)
{
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Gives an error once per place: the same text again comes back empty, while a success forgets it,
// so a later failure is said anew.
std::string Settings::unsaid(const std::string& where, const std::string& error)
{
  if (error.empty()) {
    m_said.erase(where);
    return error;
  }
  std::string& said = m_said[where];
  if (said == error) return std::string();
  said = error;
  return error;
}

Settings::Applied Settings::of(const std::string& path)
{
  Applied applied;
  if (m_files == NULL) return applied;
  std::string folder = folderOf(path), error;
  auto known = m_folders.find(folder);
  if (watched && known != m_folders.end()) {
    applied.file = known->second;
  } else {
    // The nearest one cannot be used: said as a settings file's error is.
    bool found = m_files->find(path, &applied.file, &error);
    applied.error = unsaid(folder, error);
    if (!found) {
      applied.file.clear();
      return applied;
    }
    // An empty name is cached too, so a folder without settings is not searched again.
    if (watched) m_folders[folder] = applied.file;
  }
  if (applied.file.empty()) return applied;

  auto read = m_loaded.find(applied.file);
  if (read == m_loaded.end() || !watched) {
    Loaded fresh;
    fresh.ok = m_files->load(applied.file, &fresh.settings, &fresh.error);
    read = m_loaded.insert_or_assign(applied.file, std::move(fresh)).first;
  }
  const Loaded& loaded = read->second;
  std::string said = unsaid(applied.file, loaded.ok ? std::string() : loaded.error);
  if (applied.error.empty()) applied.error = said;
  // Points into m_loaded, so it must not be used after changed().
  if (loaded.ok) applied.aside = &loaded.settings;
  return applied;
}

// What was said is kept, so reloading a file that is still broken does not repeat its error.
void Settings::changed()
{
  m_folders.clear();
  m_loaded.clear();
}

bool Settings::fileFor(const std::string& path, std::string* file, std::string* text, bool* exists)
{
  std::string error;
  if (m_files == NULL || !m_files->find(path, file, &error)) return false;
  *exists = !file->empty();
  text->clear();
  if (*exists) return m_files->read(*file, text);
  *file = folderOf(path) + m_files->fileName();
  return true;
}
