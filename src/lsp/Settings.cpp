#include "Settings.h"

static std::string folderOf(const std::string& path)
{
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Settings::Applied Settings::of(const std::string& path)
{
  Applied applied;
  if (m_files == NULL) return applied;
  std::string folder = folderOf(path), error;
  auto known = m_folders.find(folder);
  if (watched && known != m_folders.end()) {
    applied.file = known->second;
  } else if (!m_files->find(path, &applied.file, &error)) {
    // The nearest one cannot be used: said once, as a settings file's error is.
    if (m_saidFindErrors.insert(error).second) applied.error = error;
    applied.file.clear();
    return applied;
  } else if (watched) {
    m_folders[folder] = applied.file;
  }
  if (applied.file.empty()) return applied;

  auto read = m_loaded.find(applied.file);
  if (read == m_loaded.end() || !watched) {
    Loaded fresh;
    fresh.ok = m_files->load(applied.file, &fresh.settings, &fresh.error);
    // The same error again is not said again.
    if (read != m_loaded.end() && !fresh.ok && read->second.error == fresh.error) fresh.said = read->second.said;
    read = m_loaded.insert_or_assign(applied.file, std::move(fresh)).first;
  }
  Loaded& loaded = read->second;
  if (loaded.ok) {
    applied.aside = &loaded.settings;
    return applied;
  }
  if (!loaded.said) applied.error = loaded.error;
  loaded.said = true;
  return applied;
}

void Settings::changed()
{
  m_folders.clear();
  m_loaded.clear();
  m_saidFindErrors.clear();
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
