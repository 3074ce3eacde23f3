// A text widget that picks its wording by the stored "language" index each
// time its object is enabled. The game's two language components share this
// behaviour; a stored index outside the wordings shows the nearest one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace parkline {

class LanguageText : public platform::Component {
public:
    // One wording per language, indexed by "language".
    std::vector<std::string> languagetext;

    // The widget to set; when empty, the text widget on the same object.
    void setText(platform::Text& t) { text = t.ref<platform::Text>(); }

    void onEnable() override;

private:
    platform::Ref<platform::Text> text;
};

}  // namespace parkline
