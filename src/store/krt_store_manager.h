#pragma once
// The virtual store: items bought with the saved in-game cash, and real-money items whose
// buttons do nothing here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

struct VirtualItem {
  std::string Name;
  std::string ItemKey;
  int32_t Price = 0;
  int32_t AmountToGive = 0;
  engine::Sprite Icon;
  engine::Ref<engine::Button> ItemButton;
};

struct CurrencyItem {
  std::string Name;
  std::string ItemKey;
  std::string Price;  // shown as written
  engine::Sprite Icon;
  engine::Ref<engine::Button> ItemButton;
};

class KRT_StoreManager : public engine::Behaviour {
 public:
  std::vector<VirtualItem> VirtualItems;
  std::vector<CurrencyItem> CurrencyItems;
  engine::Ref<engine::Text> Coins;
  bool _isConnected = false;

  void Start() override;
  void LateUpdate() override;

  void InitializeStore();
  void PurchaseVirtualItem(int id);
  void PurchaseInAppItem(int id);
  bool CoinsCheck(int32_t amount) const;
  void UpdateCoins();
  void CloseStore();

 private:
  bool wired_ = false;  // clicks are wired once, however often the store is filled
  // Shows one item's name, price text and icon on its button's children.
  void FillButton(const engine::Ref<engine::Button>& button, const std::string& itemName, const std::string& price,
                  const engine::Sprite& icon, const char* list, size_t index);
};
