// Replacing a file: written whole or not at all, mode, owner and links kept,
// left alone when it changed since it was read or may not be written.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "OutOfMemory.h"
#include "PendingFiles.h"
#include "WriteFile.h"

namespace {

// Gives each test a new folder of its own under /tmp and removes it afterwards, so that the count
// of names in it shows whether a temporary file was left.
class ReplaceFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // An array, not a pointer to a literal: mkdtemp writes the folder's real name over the X's.
    char dir[] = "/tmp/ordalint-write-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override
  {
    // A test may have taken away the folder's write permission, without which rm could not remove
    // the names in it.
    chmod(m_dir.c_str(), 0700);
    std::string command = "rm -rf '" + m_dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  std::string make(const char* name, const std::string& text, mode_t mode)
  {
    std::string path = m_dir + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    // Set after writing, since the umask would trim the mode at creation and a file of mode 0444
    // could not then be opened for writing by an ordinary user.
    chmod(path.c_str(), mode);
    return path;
  }
  std::string read(const std::string& path)
  {
    std::string text, error;
    // Reads at most 1 MiB; a failed read is reported here and the test goes on.
    EXPECT_EQ(readWholeFile(path.c_str(), (size_t)1 << 20, &text, &error), ReadWholeResult::Read) << error;
    return text;
  }
  // The names in the folder: no temporary file is left behind.
  size_t entries()
  {
    // Hidden names count too, as a temporary file may start with a dot; "." and ".." do not.
    size_t n = 0;
    DIR* d = opendir(m_dir.c_str());
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.' || (e->d_name[1] != 0 && e->d_name[1] != '.');
    closedir(d);
    return n;
  }
  std::string m_dir;
};

TEST_F(ReplaceFile, WrittenWithItsModeThroughALink)
{
  std::string path = make("config.plist", "old\r\n", 0640);
  std::string link = m_dir + "/link.plist";
  // The target is relative, so it is resolved from the link's own folder.
  ASSERT_EQ(symlink("config.plist", link.c_str()), 0);
  std::string error;
  EXPECT_EQ(replaceFile(link.c_str(), "old\r\n", "new\r\n", ReplaceOptions(), &error), WriteFileResult::Written) << error;
  EXPECT_EQ(read(path), "new\r\n");
  struct stat st;
  // lstat looks at the link itself: had the new file taken the link's name, this would show a
  // regular file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), 2u);
}

TEST_F(ReplaceFile, ChangedSinceItWasReadIsLeftAlone)
{
  std::string path = make("config.plist", "changed meanwhile", 0644);
  std::string error;
  // The text given as read differs from the text on disk, so the newer content must win over the
  // fix.
  EXPECT_EQ(replaceFile(path.c_str(), "as it was read", "fixed", ReplaceOptions(), &error), WriteFileResult::Changed);
  EXPECT_EQ(read(path), "changed meanwhile");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, ReadOnlyIsLeftAlone)
{
  std::string path = make("config.plist", "old", 0444);
  std::string error;
  // Renaming over a file needs permission on its folder only, so the file's own mode has to be
  // looked at. The test runs as root too, whom mode 0444 would not stop from writing.
  EXPECT_EQ(replaceFile(path.c_str(), "old", "new", ReplaceOptions(), &error), WriteFileResult::ReadOnly);
  EXPECT_EQ(read(path), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, FolderThatCannotBeWritten)
{
  // Root writes in any folder: only another user shows the refusal.
  if (geteuid() == 0) GTEST_SKIP() << "as root; tests/integration/fix.sh runs this case as another user";
  std::string path = make("config.plist", "old", 0644);
  // The file itself stays writable; only making a new name beside it is refused.
  ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
  std::string error;
  EXPECT_EQ(replaceFile(path.c_str(), "old", "new", ReplaceOptions(), &error), WriteFileResult::CannotWrite);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(read(path), "old");
}

TEST_F(ReplaceFile, FifoIsLeftAlone)
{
  std::string path = m_dir + "/config.plist";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  std::string error;
  // Opening a FIFO to read normally waits for a writer, and none comes here: a plain open would
  // hang the test.
  EXPECT_EQ(replaceFile(path.c_str(), "", "new", ReplaceOptions(), &error), WriteFileResult::NotRegular);
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, HardLinksKeptTogetherUnlessBroken)
{
  std::string path = make("config.plist", "old", 0644);
  std::string other = m_dir + "/other.plist";
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  std::string error;
  EXPECT_EQ(replaceFile(path.c_str(), "old", "new", ReplaceOptions(), &error), WriteFileResult::HardLinked);
  // For this result error holds the number of links, not a sentence.
  EXPECT_EQ(error, "2");
  EXPECT_EQ(read(path), "old");
  EXPECT_EQ(entries(), 2u);
  ReplaceOptions breaking;
  breaking.breakHardLinks = true;
  EXPECT_EQ(replaceFile(path.c_str(), "old", "new", breaking, &error), WriteFileResult::Written) << error;
  EXPECT_EQ(read(path), "new");
  // The other name still leads to the old file: breaking the link gives only the named path the
  // new text.
  EXPECT_EQ(read(other), "old");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(ReplaceFile, NameOfTheLongestLength)
{
  // 255 bytes, the longest name a Linux file system takes: the temporary
  // name must not be longer than that.
  std::string path = make(std::string(255, 'n').c_str(), "old", 0644);
  std::string error;
  EXPECT_EQ(replaceFile(path.c_str(), "old", "new", ReplaceOptions(), &error), WriteFileResult::Written) << error;
  EXPECT_EQ(read(path), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, ExtendedAttributesKept)
{
  std::string path = make("config.plist", "old", 0644);
  // The size 6 leaves out the NUL. Some file systems take no user attributes, and the test is then
  // skipped rather than failed.
  if (setxattr(path.c_str(), "user.origin", "backup", 6, 0) != 0) GTEST_SKIP() << "no user attributes here: " << strerror(errno);
  std::string error;
  ASSERT_EQ(replaceFile(path.c_str(), "old", "new", ReplaceOptions(), &error), WriteFileResult::Written) << error;
  // Filled with zeros, so that the six bytes read back end as a string.
  char value[16] = {};
  EXPECT_EQ(getxattr(path.c_str(), "user.origin", value, sizeof value), 6);
  EXPECT_STREQ(value, "backup");
}

TEST_F(ReplaceFile, RunningOutOfMemoryRemovesAPendingFile)
{
  std::string path = m_dir + "/.ordalint-pending";
  PendingFile pending;
  pending.path = path;
  // The statement runs in a child process, but the file it makes is in the folder both see, so the
  // parent can count what is left. The inner block releases the lock before outOfMemory is called.
  EXPECT_EXIT(
    {
      {
        PendingFilesLock lock;
        close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
        notePendingFile(&pending);
      }
      outOfMemory();
    },
    ::testing::ExitedWithCode(1), "^Out of memory\n$");
  EXPECT_EQ(entries(), 0u);
}

TEST_F(ReplaceFile, ConfigFileFoundInTheFolderOrAbove)
{
  ASSERT_EQ(mkdir((m_dir + "/a").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((m_dir + "/a/b").c_str(), 0755), 0);
  std::string config = make("a/.ordalint.json", "{}", 0644);
  std::string found, error;
  // Only the folders have to exist: no config.plist is made in this test.
  EXPECT_TRUE(findInFolderOrAbove((m_dir + "/a/b/config.plist").c_str(), ".ordalint.json", &found, &error));
  EXPECT_EQ(found, config);
  EXPECT_TRUE(findInFolderOrAbove((m_dir + "/a/config.plist").c_str(), ".ordalint.json", &found, &error));
  EXPECT_EQ(found, config);
  // Finding nothing is no error: the result is true and found is emptied, though the call before
  // had filled it. Another name is asked for, as the first could also exist in a folder above the
  // test's own.
  EXPECT_TRUE(findInFolderOrAbove((m_dir + "/config.plist").c_str(), ".ordalint-none.json", &found, &error));
  EXPECT_EQ(found, "");
}

} // namespace
