// The hints are made inside the check, where the text it read is at hand: a
// file is not held twice for them.
#include "AssistedCheck.h"

#include <string.h>

#include "Fixes.h"
#include "Hints.h"

namespace {

class Assisting : public CheckPass
{
public:
  explicit Assisting(const Assistance& assistance) : m_assistance(assistance) {}
  void run(Report* report, std::string_view text) override
  {
    m_ran = true;
    // One outline of the keys for both: the hints read the text up to a
    // NUL, as the reader does; a fix must not repeat a key even past one.
    std::string_view read(text.data(), strnlen(text.data(), text.size()));
    LazyOutline keys(read), allKeys(text);
    if (!report->findings.empty()) addHints(report, text.data(), text.size(), &keys);
    if (m_assistance.aside != NULL) setAsideFindings(report, *m_assistance.aside);
    // Among the fixes left: what is set aside is not fixed either.
    if (!report->findings.empty()) decideApplicability(report, text, read.size() == text.size() ? &keys : &allKeys);
  }
  bool ran() const { return m_ran; }

private:
  const Assistance& m_assistance;
  bool m_ran = false;
};

template <class Check> Report assisted(const CheckOptions& options, const Assistance& assistance, Check check)
{
  Assisting pass(assistance);
  CheckOptions withPass = options;
  if (assistance.hints) withPass.pass = &pass;
  Report report = check(withPass);
  // A file refused before it was read, or a check without hints.
  if (!pass.ran() && assistance.aside != NULL) setAsideFindings(&report, *assistance.aside);
  return report;
}

} // namespace

Report checkConfig(const char* text, size_t size, const char* displayPath, const CheckOptions& options,
                   const Assistance& assistance)
{
  return assisted(options, assistance,
                  [&](const CheckOptions& o) { return checkConfig(text, size, displayPath, o); });
}

Report checkFile(const char* path, const CheckOptions& options, const Assistance& assistance)
{
  return assisted(options, assistance, [&](const CheckOptions& o) { return checkFile(path, o); });
}

Report checkStream(FILE* stream, const char* displayPath, const CheckOptions& options, const Assistance& assistance)
{
  return assisted(options, assistance, [&](const CheckOptions& o) { return checkStream(stream, displayPath, o); });
}
