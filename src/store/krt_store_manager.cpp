/*
 * Fills the store's buttons and takes the price of virtual items out of the saved coins. An
 * entry's text and icon go onto its button, and the first fill also adds a click listener that
 * holds the entry's position in its list. A click passes that position to the purchase method,
 * which checks the position, the price, the save record and the balance, in that order, before it
 * deducts and saves. The coin label is not told of a purchase: each LateUpdate rewrites it from
 * the save record.
 */
#include "store/krt_store_manager.h"

#include <spdlog/fmt/fmt.h>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"

void KRT_StoreManager::Start() { InitializeStore(); }

void KRT_StoreManager::LateUpdate() { UpdateCoins(); }

void KRT_StoreManager::FillButton(const engine::Ref<engine::Button>& button, const std::string& itemName,
                                  const std::string& price, const engine::Sprite& icon, const char* list,
                                  size_t index) {
  engine::Transform& root = button->transform();
  // A missing child is logged and gives null, so only that part of the button is skipped and the
  // others are still filled. A child without the expected component is passed over with no
  // warning.
  auto child = [&](const char* childName) -> engine::GameObject* {
    engine::Transform* found = root.Find(childName);
    if (!found) {
      engine::log::Warning(fmt::format("KRT_StoreManager: {}[{}] button \"{}\" has no child \"{}\"", list, index,
                                       button->gameObject().name(), childName));
      return nullptr;
    }
    return &found->gameObject();
  };
  if (engine::GameObject* nameObject = child("Name")) {
    if (auto* text = nameObject->GetComponent<engine::Text>()) text->text = itemName;
  }
  if (engine::GameObject* priceObject = child("Price")) {
    if (auto* text = priceObject->GetComponent<engine::Text>()) text->text = price;
  }
  if (engine::GameObject* iconObject = child("Icon")) {
    if (auto* image = iconObject->GetComponent<engine::Image>()) image->sprite = icon;
  }
}

void KRT_StoreManager::InitializeStore() {
  for (size_t i = 0; i < VirtualItems.size(); ++i) {
    const VirtualItem& item = VirtualItems[i];
    if (!item.ItemButton) {
      engine::log::Warning(fmt::format("KRT_StoreManager: VirtualItems[{}] \"{}\" has no button", i, item.Name));
      continue;
    }
    FillButton(item.ItemButton, item.Name, std::to_string(item.Price), item.Icon, "VirtualItems", i);
    if (wired_) continue;
    const int id = static_cast<int>(i);
    // The listener keeps the position, not the item, so reordering the list after the first fill
    // would make a button buy a different entry.
    engine::Ref<KRT_StoreManager> self(this);
    item.ItemButton->AddListener([self, id] {
      if (self) self->PurchaseVirtualItem(id);
    });
  }
  for (size_t i = 0; i < CurrencyItems.size(); ++i) {
    const CurrencyItem& item = CurrencyItems[i];
    if (!item.ItemButton) {
      engine::log::Warning(fmt::format("KRT_StoreManager: CurrencyItems[{}] \"{}\" has no button", i, item.Name));
      continue;
    }
    FillButton(item.ItemButton, item.Name, item.Price, item.Icon, "CurrencyItems", i);
    if (wired_) continue;
    const int id = static_cast<int>(i);
    engine::Ref<KRT_StoreManager> self(this);
    item.ItemButton->AddListener([self, id] {
      if (self) self->PurchaseInAppItem(id);
    });
  }
  wired_ = true;
}

void KRT_StoreManager::PurchaseVirtualItem(int id) {
  // With three items, ids 0 to 2 pass, while 3 and -1 are logged and nothing is bought.
  if (id < 0 || static_cast<size_t>(id) >= VirtualItems.size()) {
    engine::log::Error(fmt::format("KRT_StoreManager: no virtual item {} (the store has {}); nothing bought", id,
                                   VirtualItems.size()));
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
  // A negative price would pay the player for buying.
  if (item.Price < 0) {
    engine::log::Error(fmt::format("KRT_StoreManager: virtual item \"{}\" has a negative price ({}); nothing bought",
                                   item.Name, item.Price));
    return;
  }
  if (!SaveData::Instance) {
    engine::log::Warning("KRT_StoreManager: no save record yet; nothing bought");
    return;
  }
  // Too few coins ends the purchase without a log line. With 100 coins, a price of 30 leaves 70
  // and a price of 100 leaves 0, while 101 is refused.
  if (!CoinsCheck(item.Price)) return;
  SaveData::Instance->Coins -= item.Price;
  KRT_SaveLoad::SaveProgress();
}

void KRT_StoreManager::PurchaseInAppItem(int) {}

bool KRT_StoreManager::CoinsCheck(int32_t amount) const {
  return SaveData::Instance && SaveData::Instance->Coins >= amount;
}

void KRT_StoreManager::UpdateCoins() {
  if (!Coins) return;
  Coins->text = std::to_string(SaveData::Instance ? SaveData::Instance->Coins : 0);
}

void KRT_StoreManager::CloseStore() {
  // Time scale goes to 1 and audio is unpaused whatever their state was before the store opened.
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  gameObject().SetActive(false);
}
