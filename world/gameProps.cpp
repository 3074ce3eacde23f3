/*
 * Holds the one shared catalogue, built empty on the first call.
 */
#include "world/gameProps.h"

namespace parkline {

std::vector<gameProps>& gameProps::objects() {
    static std::vector<gameProps> catalogue;
    return catalogue;
}

}  // namespace parkline
