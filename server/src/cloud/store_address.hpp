// The address of a shared room store as given to --store, and the form of it that may be shown.
#pragma once

#include <string>
#include <string_view>

namespace tavelune::cloud {

// Whether `address` names a PostgreSQL database (postgresql:// or postgres://).
bool is_postgres_address(std::string_view address);

// `address` with its password (in the user part or as a `password=` parameter) replaced by "***",
// for messages and logs: the store's password is never printed.
std::string redacted_address(std::string_view address);

}  // namespace tavelune::cloud
