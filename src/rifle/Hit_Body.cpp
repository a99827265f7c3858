/*
 * Adds the body-shot score, which HitZone::OnHit requests before applying damage.
 */
#include "rifle/Hit_Body.h"

#include "hunt/GamePlay_UI_Handler.h"

void Hit_Body::reward() {
    if (GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get()) flow->BodyShotScore();
}
