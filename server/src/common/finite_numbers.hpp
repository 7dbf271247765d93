// Boost.JSON reads a number too large for a double (1e400) as infinity and writes it back as
// "Infinity", which no JSON parser accepts: a browser would refuse every welcome carrying it, and
// the stored state would not parse again at the next start. Such numbers are refused where JSON
// comes in.
#pragma once

#include <boost/json/value.hpp>

namespace tavelune::common {

// Whether every number inside `value` is a finite double (integers always are).
bool numbers_finite(const boost::json::value& value);

}  // namespace tavelune::common
