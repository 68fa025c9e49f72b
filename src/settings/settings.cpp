#include "settings/settings.h"

namespace shell {

Settings settings;

}  // namespace shell
