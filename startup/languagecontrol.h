// A language text (see LanguageText) under the name the scenes use.
#pragma once

#include "startup/LanguageText.h"

namespace parkline {

class languagecontrol : public LanguageText {
public:
    std::string_view className() const override { return "languagecontrol"; }
};

}  // namespace parkline
