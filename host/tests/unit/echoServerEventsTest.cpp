/*
 * Checks how a server's output is relayed and its end reported, using hand-made events instead of
 * a process. A producer thread pushes them into a ChildEventStream, echoServerEvents() drains it
 * into two temporary files, and contents() reads those back. The last test uses the stream alone,
 * with more events than it can hold.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "app/localServer.hpp"

using namespace tavelune;
using Kind = shell::ChildEvent::Kind;

namespace {

std::string contents(std::FILE* f) {
  std::fflush(f);
  // The position is at the end after writing, so reading must start over. C also requires a flush
  // or a reposition between writing and reading the same stream.
  std::rewind(f);
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
  return text;
}

shell::ChildEvent line(Kind kind, std::string text) {
  shell::ChildEvent e;
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

// std::nullopt stands for a missing code or signal.
shell::ChildEvent ended(std::optional<int> code, std::optional<int> sig, bool killed = false) {
  shell::ChildEvent e;
  e.kind = Kind::Terminated;
  e.exitCode = code;
  e.signal = sig;
  e.killedOnRequest = killed;
  return e;
}

TEST(EchoServerEvents, WritesEachLineOnItsStreamInOrderThenTheStop) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  shell::ChildEventStream events;
  // Pushes from its own thread because push() waits when the stream is full.
  std::thread producer([&] {
    events.push(line(Kind::Stdout, "listening on 8080"));
    events.push(line(Kind::Stderr, "warning: one"));
    events.push(line(Kind::Error, "a launcher error is ignored"));
    events.push(line(Kind::Stdout, "second"));
    events.push(line(Kind::Stdout, "caf\xE9"));  // invalid UTF-8 becomes U+FFFD
    events.push(ended(3, std::nullopt));
    events.close();
  });
  // Returns the event that ended the server, or nothing if the stream closes without one.
  const auto end = host::echoServerEvents(events, out, err);
  producer.join();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exitCode, 3);
  EXPECT_FALSE(end->killedOnRequest);
  EXPECT_EQ(contents(out), "listening on 8080\nsecond\ncaf\xEF\xBF\xBD\n");
  // The stop is reported on the error stream, after the server's own lines. The text of the Error
  // event appears in neither file.
  EXPECT_EQ(contents(err), "warning: one\n[tavelunelive] server stopped: exit code 3, no signal\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(EchoServerEvents, EndsWhenTheStreamEnds) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  shell::ChildEventStream events;
  // Closed with no end event pushed, so there is no stop to report and nothing is written.
  events.close();
  EXPECT_FALSE(host::echoServerEvents(events, out, err));
  EXPECT_EQ(contents(out), "");
  EXPECT_EQ(contents(err), "");
  std::fclose(out);
  std::fclose(err);
}

TEST(ExitStatus, NamesTheExitCodeAndTheSignalOrTheirAbsence) {
  EXPECT_EQ(host::describeExitStatus(ended(0, std::nullopt)), "exit code 0, no signal");
  EXPECT_EQ(host::describeExitStatus(ended(std::nullopt, 11)), "no exit code, signal 11 (SIGSEGV)");
  EXPECT_EQ(host::describeExitStatus(ended(std::nullopt, 9, true)),
            "no exit code, signal 9 (SIGKILL), killed by the host");
  // With neither value known, both absences are still spelled out.
  EXPECT_EQ(host::describeExitStatus(ended(std::nullopt, std::nullopt)), "no exit code, no signal");
}

TEST(ChildEventStream, HandsEventsOverInOrderAcrossThreads) {
  shell::ChildEventStream events;
  constexpr int kCount =
      3 * static_cast<int>(shell::ChildEventStream::kCapacity);  // producer must wait
  std::thread producer([&] {
    for (int i = 0; i < kCount; ++i) events.push(line(Kind::Stdout, std::to_string(i)));
    events.close();
  });
  // Comparing each text with the counter catches events out of order; the final count catches lost
  // ones at the end.
  int expected = 0;
  while (auto e = events.next()) EXPECT_EQ(e->text, std::to_string(expected++));
  producer.join();
  EXPECT_EQ(expected, kCount);
}

}  // namespace
