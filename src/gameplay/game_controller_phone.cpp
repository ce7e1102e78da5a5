// The phone call's answers, bound to the phone panel's accept controls.
#include "ads/ad_requests.h"
#include "gameplay/game_objects.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/phone_ringer.h"
#include "platform/audio.h"
#include "platform/ui.h"

void KRT_GameController::resume() {
  ad_requests::ShowInterstitial();
  if (PhoneRinger* ringer = PhoneRinger::Current()) {
    if (engine::Rigidbody* body = ringer->Temp.get()) body->set_isKinematic(false);
  }
  engine::AudioListener::set_pause(false);
  if (engine::Text* message = Game_Elements.Mobilemessage.get()) message->text = "";
  // From the next call on, the typewriter reveals the second accept control.
  Game_Elements.AcceptButton = Game_Elements.AcceptButton1;
  HoldUnderFullScreenAd();
}

void KRT_GameController::seconndaccept() {
  GameObjects* registry = GameObjects::Instance.get();
  if (!registry || registry->Pickpoints.size() < 2) return;
  if (engine::GameObject* marker = registry->Pickpoints[1].get()) marker->SetActive(true);
}
