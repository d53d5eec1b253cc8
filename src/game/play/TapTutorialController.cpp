/*
 * Activates the referenced overlay object on creation, so it appears even when the scene has it
 * switched off.
 */
#include "game/play/TapTutorialController.h"

#include "platform/content/ComponentRegistry.h"

void TapTutorialController::onCreate() { tutorial->setActive(true); }

void TapTutorialController::hideTutorial() { tutorial->setActive(false); }

ENGINE_REGISTER_COMPONENT(TapTutorialController,
                          [](engine::Fields<TapTutorialController>& f) { f.field("tutorial", &TapTutorialController::tutorial); })
