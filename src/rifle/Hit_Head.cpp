/*
 * Adds the head-shot score through the game-play UI handler, when one exists.
 */
#include "rifle/Hit_Head.h"

#include "hunt/GamePlay_UI_Handler.h"

void Hit_Head::reward() {
    if (GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get()) flow->HeadShotScore();
}
