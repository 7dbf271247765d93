// A running server with a small web client folder and an empty data folder.
#pragma once

#include "support/clients.hpp"
#include "support/server_process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace tavelune::testing {

inline const std::string kIndexHtml = "<!doctype html><title>TaveluneLive</title>";

inline void write_file(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::size_t files_in(const std::filesystem::path& folder) {
  const std::filesystem::directory_iterator entries(folder);
  return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// After an upload's connection dropped mid-body: waits for its partial file to show in `folder`
// (the server may not have started it yet, or may start and remove it between two looks), then
// for the folder to hold `settled` entries again.
inline void await_dropped_upload(const std::filesystem::path& folder, std::size_t settled) {
  constexpr auto kLook = std::chrono::milliseconds{20};
  for (int i = 0; i < 50 && files_in(folder) == settled; ++i) std::this_thread::sleep_for(kLook);
  for (int i = 0; i < 100 && files_in(folder) != settled; ++i) std::this_thread::sleep_for(kLook);
}

inline std::size_t lines_in(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Answers the next command `control` receives as a control room that could not find the passage
// would, on a thread of its own while the test waits for its request.
inline std::thread refuse_next_command(WsClient& control, std::string error) {
  return std::thread([&control, error = std::move(error)] {
    const auto command = control.next_of_type("command");
    if (!command) return;
    control.send_json(json::object{{"type", "commandAnswer"},
                                   {"answerId", command->at("answerId")},
                                   {"ok", false},
                                   {"error", error}});
  });
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(web_.path() / "index.html", kIndexHtml);
    write_file(web_.path() / "assets" / "app-3f9a1c.js", "console.log('app');");
    write_file(web_.path() / "sw.js", "self.skipWaiting();");
    write_file(web_.path() / "manifest.webmanifest", "{}");
    start();
  }
  void start(std::vector<std::string> extra = {},
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<std::string> args{"--static", web_.path().string(), "--data",
                                  data_.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto more = every_start_args();
    args.insert(args.end(), more.begin(), more.end());
    server_ = std::make_unique<ServerProcess>(args, env);
  }
  void restart(std::vector<std::string> extra = {},
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    server_->stop();
    start(std::move(extra), env);
  }
  // Given to every start of the server, after the test's own (a fixture's shared store).
  virtual std::vector<std::string> every_start_args() const { return {}; }
  unsigned short port() const { return server_->port(); }
  std::unique_ptr<WsClient> client(const std::string& role) {
    return std::make_unique<WsClient>(port(), role);
  }
  HttpAnswer get(const std::string& target,
                 const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    return http_request(port(), bhttp::verb::get, target, {}, headers);
  }
  HttpAnswer post(const std::string& target, const std::string& body = {},
                  const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    return http_request(port(), bhttp::verb::post, target, body, headers);
  }

  TempDir web_;
  TempDir data_;
  std::unique_ptr<ServerProcess> server_;
};

inline json::object as_object(const std::optional<json::value>& value) {
  if (!value || !value->is_object()) return {};
  return value->as_object();
}

}  // namespace tavelune::testing
