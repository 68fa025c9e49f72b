#include "settings/settings.h"

namespace settings {

Settings settings;

}  // namespace settings
