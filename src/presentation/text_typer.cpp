/*
 * Chooses a message when enabled, clears the phone text and starts a sequence that appends the
 * message piece by piece. Disabling stops the sequence and switches later showings to the other
 * text source. The controller is fetched again at each step, so typing goes on without output
 * while there is none.
 */
#include "presentation/text_typer.h"

#include <vector>

#include "gameplay/krt_game_controller.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {
// The characters of a UTF-8 text, each as its own UTF-8 piece.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. A stray
    // continuation byte such as 0x80 counts as one, so the loop moves on.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A character cut off at the end of the text yields just the bytes that are left.
    if (i + length > text.size()) length = text.size() - i;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}
}  // namespace

void TextTyper::OnEnable() {
  KRT_GameController* controller = KRT_GameController::Instance.get();
  if (!controller) return;
  Game_Dialogues& ui = controller->Game_Elements;
  if (!isdoneonce) {
    // currentLevel counts from 1, so level 3 reads Levels[2]. Out of range, nothing is typed and
    // the accept control is not revealed.
    const int level = controller->currentLevel - 1;
    if (level < 0 || level >= static_cast<int>(controller->Levels.size())) return;
    const auto& objectives = controller->Levels[static_cast<size_t>(level)].Objectives;
    // The number of finished objectives is the index of the next one: with none finished, the
    // first is read.
    const int next = controller->FinishCount;
    if (next < 0 || next >= static_cast<int>(objectives.size())) return;
    message = objectives[static_cast<size_t>(next)].Instruction;
  } else {
    message = ui.InstructionText ? ui.InstructionText->text : std::string();
  }
  if (ui.Mobilemessage) ui.Mobilemessage->text = "";
  StartSequence(TypeText());
}

void TextTyper::OnDisable() {
  isdoneonce = true;
  StopAllSequences();  // a message cut short is not finished, and reveals nothing
}

engine::Sequence TextTyper::TypeText() {
  const bool withSounds = !typeSound1.name.empty() && !typeSound2.name.empty();
  // The pieces are split once, before the first wait, so a later change to message does not affect
  // the typing under way.
  for (const std::string& character : Characters(message)) {
    KRT_GameController* controller = KRT_GameController::Instance.get();
    if (controller && controller->Game_Elements.Mobilemessage)
      controller->Game_Elements.Mobilemessage->text += character;
    if (withSounds) {
      co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{letterPause};
  }
  KRT_GameController* controller = KRT_GameController::Instance.get();
  // The control the controller names now: after the first answer, the second one.
  if (controller && controller->Game_Elements.AcceptButton) controller->Game_Elements.AcceptButton->SetActive(true);
}

void RegisterTextTyperType() {
  engine::RegisterComponent<TextTyper>("TextTyper")
      .Field("isdoneonce", &TextTyper::isdoneonce)
      .Field("letterPause", &TextTyper::letterPause)
      .Field("typeSound1", &TextTyper::typeSound1)
      .Field("typeSound2", &TextTyper::typeSound2)
      .Field("message", &TextTyper::message);
}
