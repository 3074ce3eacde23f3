/*
 * Applies a vehicle's stored customization choices to its materials and wheels. Enabling or
 * starting the component queues one delayed call, which reads an option index per family from the
 * preferences and lets apply() route it to that family's setter. The setters check the index
 * against their own list and then write to the references that are set. The handlers bound in the
 * constructor lead to the same setters, so a choice made by name and a stored one are checked
 * alike. applied_ records that the delayed call has run, which tells a later enable whether to
 * queue it again.
 */
#include "menu/vehicledata.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "state/Keys.h"

namespace parkline {

using state::Family;
using state::VehicleKeys;

vehicledata::vehicledata() {
    using V = vehicledata;
    bindOperations<V>({{"setvalues", &V::setvalues}, {"CheckLights", &V::CheckLights}});
    const std::pair<const char*, void (V::*)(int)> ops[] = {
        {"setBodyTexture", &V::setBodyTexture},
        {"setWindowTintColor", &V::setWindowTintColor},
        {"setRimColor", &V::setRimColor},
        {"setcaliperColor", &V::setcaliperColor},
        {"setSpoilerColor", &V::setSpoilerColor},
        {"setCamberSettings", &V::setCamberSettings},
        {"setSuspensionSettings", &V::setSuspensionSettings},
    };
    // The init-capture copies the member pointer into each lambda, since the loop's own variables
    // are gone by the time a handler runs.
    for (auto [name, fn] : ops)
        bindHandler(name, [this, fn = fn](int v) { (this->*fn)(v); });
    exposeField("no", [this] { return platform::FieldValue(int64_t(no)); });
    exposeField("menu", [this] { return platform::FieldValue(menu); });
}

// ------------------------------------------------------------- lifecycle

void vehicledata::onEnable() {
    CheckLights();
    // Shown again before its first look was applied (hidden within the delay).
    if (!applied_ && !isInvoking("setvalues")) scheduleValues();
}

void vehicledata::start() {
    if (!isInvoking("setvalues")) scheduleValues();
}

void vehicledata::onDisable() {
    // If the call had not run yet, applied_ is still false and the next onEnable() queues it again
    // with the full delay.
    cancelInvoke("setvalues");
}

void vehicledata::scheduleValues() {
    invoke("setvalues", kApplyDelay, [this] { setvalues(); });
}

void vehicledata::CheckLights() {
    // Copies outside the menu keep their lights as they are.
    if (!menu || lights.empty()) return;
    const bool on = state::keys::Quality.read(engine().prefs()) > 0;
    for (auto& l : lights)
        if (auto* o = l.get()) o->setActive(on);
}

void vehicledata::setvalues() {
    applied_ = true;
    auto& prefs = engine().prefs();
    for (Family f : state::kFamilies)
        apply(f, prefs.getInt(VehicleKeys::selected(no, f)));
}

// ------------------------------------------------------------- families

int vehicledata::optionCount(Family f) const {
    switch (f) {
        case Family::Body:
            return int(Texture.size());
        case Family::Window:
            return int(windowTintColor.size());
        case Family::Rim:
            return int(rimcolor.size());
        case Family::Caliper:
            return int(calipercolor.size());
        case Family::Spoiler:
            return int(spoilercolor.size());
        case Family::Camber:
            return int(camber.size());
        case Family::Suspension:
            return int(suspension.size());
    }
    return 0;
}

void vehicledata::apply(Family f, int option) {
    switch (f) {
        case Family::Body:
            return setBodyTexture(option);
        case Family::Window:
            return setWindowTintColor(option);
        case Family::Rim:
            return setRimColor(option);
        case Family::Caliper:
            return setcaliperColor(option);
        case Family::Spoiler:
            return setSpoilerColor(option);
        case Family::Camber:
            return setCamberSettings(option);
        case Family::Suspension:
            return setSuspensionSettings(option);
    }
}

// Callers must rule out an empty list first, because the fallback 0 is used as an index as well.
// With 5 options, 4 is returned as it is, while 5 and -1 both log the error and give 0.
int vehicledata::valid(int option, int count, const std::string& what) const {
    if (option >= 0 && option < count) return option;
    platform::Log::error("vehicle " + std::to_string(no) + ": " + what + " " +
                         std::to_string(option) + " is not one of its " + std::to_string(count) +
                         " options; option 0 is shown");
    return 0;
}

void vehicledata::setBodyTexture(int i) {
    if (Texture.empty()) return;
    const texture& e =
        Texture[size_t(valid(i, int(Texture.size()), VehicleKeys::selected(no, Family::Body)))];
    for (const MaterialRef& m : bodymaterial) {
        if (!m) continue;
        m->setColor("_Color", e.color);
        // Set even when the option has no texture, so that one from an earlier option does not
        // stay on.
        m->setTexture("_MainTex", e.Texture);
        if (e.Texture) m->setTextureScale("_MainTex", e.tiling);
    }
    for (const MaterialRef& m : bodymaterial2)
        if (m) m->setColor("_Color", e.bodycolor2);
}

void vehicledata::recolour(const std::vector<MaterialRef>& materials,
                           const std::vector<glm::vec4>& colours, int option, const char* what) {
    // Leaving here before valid() runs means that a vehicle without the part logs no error for its
    // stored index.
    if (materials.empty() || colours.empty()) return;
    const glm::vec4 c = colours[size_t(valid(option, int(colours.size()), what))];
    for (const MaterialRef& m : materials)
        if (m) m->setColor("_Color", c);
}

void vehicledata::setWindowTintColor(int i) {
    // The key string is a temporary that lives until recolour() returns, so the pointer must not
    // be kept beyond the call.
    recolour(WindowTintmaterial, windowTintColor, i,
             VehicleKeys::selected(no, Family::Window).c_str());
}
void vehicledata::setRimColor(int i) {
    recolour(rimmaterial, rimcolor, i, VehicleKeys::selected(no, Family::Rim).c_str());
}
void vehicledata::setcaliperColor(int i) {
    recolour(calipermaterial, calipercolor, i, VehicleKeys::selected(no, Family::Caliper).c_str());
}
void vehicledata::setSpoilerColor(int i) {
    recolour(spoilermaterial, spoilercolor, i, VehicleKeys::selected(no, Family::Spoiler).c_str());
}

// ---------------------------------------------------------------- wheels

platform::VehicleWheel* vehicledata::wheel(int i) const {
    // The choice is made per wheel: a controller with no wheel at this index still falls back to
    // the component's own. i must be 0 to 3, and the result can be null.
    if (auto* c = controller.get())
        if (auto* w = c->wheels[size_t(i)].get()) return w;
    return wheels[size_t(i)].get();
}

void vehicledata::setCamberSettings(int i) {
    if (camber.empty()) return;
    const glm::vec2 v =
        camber[size_t(valid(i, int(camber.size()), VehicleKeys::selected(no, Family::Camber)))];
    // x goes to wheels 0 and 1, the front pair, and y to 2 and 3: a preset of (-3, -1) gives -3,
    // -3, -1, -1.
    for (int w = 0; w < 4; ++w)
        if (auto* x = wheel(w)) x->camber = w < 2 ? v.x : v.y;
    if (auto* c = controller.get()) c->setSleeping(false);
    for (int w = 0; w < 4; ++w)
        if (auto* x = wheel(w)) x->alignCamber();
}

void vehicledata::setSuspensionSettings(int i) {
    if (suspension.empty()) return;
    const glm::vec2 v = suspension[size_t(
        valid(i, int(suspension.size()), VehicleKeys::selected(no, Family::Suspension)))];
    for (int w = 0; w < 4; ++w)
        if (auto* x = wheel(w)) x->suspensionDistance = w < 2 ? v.x : v.y;
}

}  // namespace parkline
