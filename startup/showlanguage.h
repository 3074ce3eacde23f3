// A language text (see LanguageText) under the name the scenes use.
#pragma once

#include "startup/LanguageText.h"

namespace parkline {

class showlanguage : public LanguageText {
public:
    std::string_view className() const override { return "showlanguage"; }
};

}  // namespace parkline
