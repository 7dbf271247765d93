#include "app/cli.hpp"

#include "cloud/store_address.hpp"
#include "http/origin_policy.hpp"

#include <boost/asio/ip/address.hpp>

#include <charconv>

namespace tavelune::app {

namespace {

constexpr unsigned kMaxThreadsOption = 256;

std::optional<std::uint64_t> parse_unsigned(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint64_t> parse_byte_size(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t unit = 1;
  std::string digits = text;
  switch (text.back()) {
    case 'k':
    case 'K':
      unit = 1024ull;
      break;
    case 'm':
    case 'M':
      unit = 1024ull * 1024;
      break;
    case 'g':
    case 'G':
      unit = 1024ull * 1024 * 1024;
      break;
    case 't':
    case 'T':
      unit = 1024ull * 1024 * 1024 * 1024;
      break;
    default:
      break;
  }
  if (unit != 1) digits.pop_back();
  const auto value = parse_unsigned(digits);
  if (!value || *value == 0 || *value > UINT64_MAX / unit) return std::nullopt;
  return *value * unit;
}

std::string usage_text() {
  return "usage: tavelunelive-server [--port N] [--bind ADDR] [--static DIR] [--data DIR]\n"
         "                           [--max-upload BYTES] [--threads N] [--allow-origin ORIGIN]\n"
         "                           [--exit-with-parent]\n"
         "                           [--cloud [--trust-proxy] [--max-storage BYTES]]\n"
         "\n"
         "  --port N            TCP port (default 8080; 0 picks a free port)\n"
         "  --bind ADDR         address to listen on (default 0.0.0.0, every interface)\n"
         "  --static DIR        the built web client to serve\n"
         "  --data DIR          data folder; uploaded media go to DIR/media\n"
         "  --max-upload BYTES  largest media upload, K/M/G allowed (default 1G)\n"
         "  --threads N         worker threads (default: the CPUs this process may use, at\n"
         "                      most 4)\n"
         "  --allow-origin ORIGIN\n"
         "                      also let pages of ORIGIN (scheme://host[:port]) drive the\n"
         "                      relay; repeatable\n"
         "  --exit-with-parent  end when the process that started the server ends\n"
         "  --cloud             the cloud room service: many rooms with keys, stored in\n"
         "                      DIR of --data (required)\n"
         "  --trust-proxy       behind our own reverse proxy: X-Forwarded-For names the client\n"
         "  --max-storage BYTES with --cloud: what all rooms together may store, K/M/G/T\n"
         "  --store postgresql://USER:PASSWORD@HOST:PORT/DB\n"
         "                      with --cloud: keep the rooms in this PostgreSQL database,\n"
         "                      shared by several instances (default: a file under --data)\n"
         "  --help              this text\n";
}

ParseResult parse_command_line(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const auto take_value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    const auto flag = [&](bool& target) -> std::optional<UsageError> {
      if (inline_value) return UsageError{name + " takes no value"};
      target = true;
      return std::nullopt;
    };

    if (name == "--help" || name == "-h") return ShowHelp{};
    if (name == "--exit-with-parent") {
      if (auto error = flag(options.exit_with_parent)) return *error;
      continue;
    }
    if (name == "--cloud") {
      if (auto error = flag(options.cloud)) return *error;
      continue;
    }
    if (name == "--trust-proxy") {
      if (auto error = flag(options.trust_proxy)) return *error;
      continue;
    }
    const bool known = name == "--port" || name == "--bind" || name == "--static" ||
                       name == "--data" || name == "--max-upload" || name == "--threads" ||
                       name == "--allow-origin" || name == "--max-storage" || name == "--store";
    if (!known) return UsageError{"unknown argument: " + name};
    const auto value = take_value();
    if (!value) return UsageError{name + " needs a value"};

    if (name == "--port") {
      const auto port = parse_unsigned(*value);
      if (!port || *port > 65535) return UsageError{"--port: not a port number: " + *value};
      options.port = static_cast<unsigned short>(*port);
    } else if (name == "--bind") {
      boost::system::error_code ec;
      boost::asio::ip::make_address(*value, ec);
      if (ec) return UsageError{"--bind: not an IP address: " + *value};
      options.bind = *value;
    } else if (name == "--static") {
      if (value->empty()) return UsageError{"--static needs a folder"};
      options.static_dir = *value;
    } else if (name == "--data") {
      if (value->empty()) return UsageError{"--data needs a folder"};
      options.data_dir = *value;
    } else if (name == "--max-upload") {
      const auto bytes = parse_byte_size(*value);
      if (!bytes) return UsageError{"--max-upload: not a size: " + *value};
      options.max_upload_bytes = *bytes;
    } else if (name == "--max-storage") {
      const auto bytes = parse_byte_size(*value);
      if (!bytes) return UsageError{"--max-storage: not a size: " + *value};
      options.max_storage_bytes = *bytes;
    } else if (name == "--store") {
      // The address carries a password: an error shows it hidden.
      if (!cloud::is_postgres_address(*value))
        return UsageError{"--store: not a postgresql:// address: " +
                          cloud::redacted_address(*value)};
      options.store = *value;
    } else if (name == "--threads") {
      const auto threads = parse_unsigned(*value);
      if (!threads || *threads == 0 || *threads > kMaxThreadsOption)
        return UsageError{"--threads: not a thread count: " + *value};
      options.threads = static_cast<unsigned>(*threads);
    } else if (name == "--allow-origin") {
      const auto origin = http::normalise_origin(*value);
      if (!origin)
        return UsageError{"--allow-origin: not an origin (scheme://host[:port]): " + *value};
      options.allowed_origins.push_back(*origin);
    }
  }
  if (options.cloud && !options.data_dir) return UsageError{"--cloud needs --data"};
  if (options.trust_proxy && !options.cloud) return UsageError{"--trust-proxy needs --cloud"};
  if (options.max_storage_bytes && !options.cloud) return UsageError{"--max-storage needs --cloud"};
  if (options.store && !options.cloud) return UsageError{"--store needs --cloud"};
  return options;
}

}  // namespace tavelune::app
