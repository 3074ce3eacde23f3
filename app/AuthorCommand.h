// `parkline author LAYOUT.json -o LEVEL.json`: records a layout into a level
// asset, checks it against the template catalogue and writes it.
#pragma once

#include <string>

namespace parkline {

// 0 when the asset was written; 1 when the layout or its records are refused
// (the reason goes to the error log and stderr); nothing is written then.
int runAuthor(const std::string& layout, const std::string& out);

}  // namespace parkline
