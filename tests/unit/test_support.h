// Helpers shared by the unit tests.
#pragma once

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "XmlLiteParser.h"

// Runs f in a child process; returns what it wrote to standard output and its
// exit status (-1 when it did not exit normally).
template<class F>
std::pair<std::string, int> runInChild(F f)
{
  int fds[2];
  if (pipe(fds) != 0) return { "", -1 };
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    f();
    _exit(99);
  }
  close(fds[1]);
  std::string out;
  char chunk[256];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0) out.append(chunk, (size_t)n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return { out, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
}

// The parser's messages as "E:text|W:text|", in the order added.
inline std::string messagesOf(const XmlLiteParser& p)
{
  std::string all;
  for (size_t i = 0; i < p.m_messages.size(); ++i) {
    all += p.m_messages[i].type == 1 ? "E:" : "W:";
    all += p.m_messages[i].text();
    all += "|";
  }
  return all;
}
