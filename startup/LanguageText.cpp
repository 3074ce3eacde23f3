/*
 * Sets a text widget to the wording for the stored language whenever the object is enabled.
 */
#include "startup/LanguageText.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "state/Keys.h"

namespace parkline {

void LanguageText::onEnable() {
    if (!text)
        if (auto* own = object().getComponent<platform::Text>()) text = own->ref<platform::Text>();
    platform::Text* t = text.get();
    if (!t || languagetext.empty()) return;
    const int stored = state::keys::Language.read(engine().prefs());
    // Needs the empty check above, or the upper bound would be -1. With 3 wordings, 7 becomes 2.
    const int i = std::clamp(stored, 0, int(languagetext.size()) - 1);
    t->text = languagetext[size_t(i)];
}

}  // namespace parkline
