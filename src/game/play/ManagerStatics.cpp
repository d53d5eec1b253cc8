// The play controller's process-wide state: it outlives every play scene.
#include "game/play/Manager.h"

engine::Ref<Manager> Manager::instance;
bool Manager::isShowedTutorial = false;
