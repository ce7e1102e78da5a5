// The phone panel's typewriter: its pace, with and without type sounds, a panel hidden
// halfway, the accept control it reveals, and a level without the objective to type.
#include <gtest/gtest.h>

#include "gameplay/ride_scene_fixture.h"
#include "presentation/text_typer.h"

namespace {

class TextTyperTest : public testing_support::RideSceneTest {
 protected:
  // Level 1 begun: its first instruction is on screen, the second is what the call types.
  KRT_GameController& Begin(const char* message) {
    KRT_GameController& controller = StartRide(1, 0);
    controller.Levels[0].Objectives[1].Instruction = message;
    typer = Phone().GetComponent<TextTyper>();
    typer->letterPause = 0.2f;
    return controller;
  }
  static std::string Typed() { return KRT_GameController::Instance->Game_Elements.Mobilemessage->text; }
  static bool Accept() { return KRT_GameController::Instance->Game_Elements.AcceptButton->activeSelf(); }
  TextTyper* typer = nullptr;
};

TEST_F(TextTyperTest, TypesOneCharacterPerPauseAndRevealsAcceptOnePauseAfterTheLast) {
  struct Case {
    bool sounds;
    float lastCharacterAt;  // seconds after the panel is shown
  };
  for (const Case& c : {Case{false, 1.8f}, Case{true, 1.8f + 9.0f / 60}}) {
    SCOPED_TRACE(c.sounds);
    Begin("0123456789");
    if (c.sounds) typer->typeSound1.name = typer->typeSound2.name = "type";
    Phone().SetActive(true);
    EXPECT_EQ(Typed(), "0");  // in the frame the panel shows
    Seconds(c.lastCharacterAt - 0.05f);
    EXPECT_EQ(Typed(), "012345678");
    Seconds(0.1f);
    EXPECT_EQ(Typed(), "0123456789");
    Seconds(0.1f);
    EXPECT_FALSE(Accept());
    Seconds(0.1f + (c.sounds ? 1.0f / 60 : 0));
    EXPECT_TRUE(Accept());
  }
}

TEST_F(TextTyperTest, APanelHiddenHalfwayStartsOverFromTheOnScreenInstruction) {
  KRT_GameController& controller = Begin("0123456789");
  Phone().SetActive(true);
  Seconds(0.9f);
  EXPECT_EQ(Typed(), "01234");
  Phone().SetActive(false);
  Seconds(3);
  EXPECT_FALSE(Accept());  // the cut-short message reveals nothing
  EXPECT_TRUE(typer->isdoneonce);

  controller.Game_Elements.InstructionText->text = "abc";
  Phone().SetActive(true);
  EXPECT_EQ(Typed(), "a");
  Seconds(0.5f);
  EXPECT_EQ(Typed(), "abc");
  Seconds(0.2f);
  EXPECT_TRUE(Accept());
}

TEST_F(TextTyperTest, RevealsWhicheverControlTheControllerNamesAtTheEnd) {
  KRT_GameController& controller = Begin("ab");
  Phone().SetActive(true);
  controller.Game_Elements.AcceptButton = controller.Game_Elements.AcceptButton1;
  Seconds(0.5f);
  EXPECT_TRUE(Find("Canvas/Mobile/Accept1")->activeSelf());
  EXPECT_FALSE(Find("Canvas/Mobile/Accept")->activeSelf());
}

TEST_F(TextTyperTest, NoObjectiveAtTheNextIndexLeavesTheMessageAlone) {
  KRT_GameController& controller = Begin("unused");
  controller.FinishCount = 2;  // level 1 has two objectives
  controller.Game_Elements.Mobilemessage->text = "kept";
  Phone().SetActive(true);
  Seconds(2);
  EXPECT_EQ(Typed(), "kept");
  EXPECT_FALSE(Accept());
}

}  // namespace
