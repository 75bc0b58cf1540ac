// The modified mark against values a computation rewrites.
#include "dialogs/computed_values.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "platform/desktop/message_service.h"
#include "project/crossing_block.h"
#include "project/project_file_commands.h"

namespace {

// Compares two crossings by the text of their records once both are computed. DiffersOnceComputed
// puts a silent message service in place for its scope, then ComputedCards computes a copy of each
// crossing and writes its block to a memory stream. Separately, a scope guard notes whether the
// project was unmodified and restores that mark when it ends.
class SilentMessages : public MessageService {
 public:
  SilentMessages() : m_previous(GetMessageService()) { SetMessageService(this); }
  ~SilentMessages() override { SetMessageService(m_previous); }
  SilentMessages(const SilentMessages&) = delete;
  SilentMessages& operator=(const SilentMessages&) = delete;
  int Show(int, const std::string&, MessageButtons, int defaultAnswer) override {
    return defaultAnswer;
  }

 private:
  MessageService* m_previous;
};

std::string ComputedCards(const ECrossing& crossing) {
  ECrossing copy = crossing;
  copy.m_computed = false;
  AnalyzeCrossing(copy, false);
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) return std::string();
  WriteCrossingBlock(memory, copy);
  std::fclose(memory);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace

ComputationKeepsProjectUnchanged::ComputationKeepsProjectUnchanged()
    : m_unchanged(!IsProjectModified()) {}

ComputationKeepsProjectUnchanged::~ComputationKeepsProjectUnchanged() {
  if (m_unchanged) MarkProjectUnmodified();
}

bool DiffersOnceComputed(const ECrossing& a, const ECrossing& b) {
  const SilentMessages silent;
  const std::string first = ComputedCards(a);
  // An empty first text means the memory stream could not be opened. It counts as a difference, so
  // that two failed texts do not compare equal and pass for an unchanged crossing.
  return first.empty() || first != ComputedCards(b);
}
