// Whether a text is a C identifier that is no keyword of C (up to C23), as
// every name a generated source writes as code must be.
#pragma once

#include <string_view>

namespace px::cgen {

bool is_c_identifier(std::string_view text);

} // namespace px::cgen
