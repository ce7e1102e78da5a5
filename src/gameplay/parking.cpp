/*
 * Fills a shared parking meter while the player's car stands in a zone, then holds the car and
 * starts the boarding or drop-off that is due. The meter, the two parking flags and the count of
 * completed zones live in the GameObjects registry, so all zones of a level work on the same
 * state. The count picks the ride step: 1 and 3 are pick-ups, 2 and 4 are drop-offs. Passengers
 * are only set in motion here; their walker and PassengerCompanion carry on by themselves, and
 * delayed calls report the task to the game manager. The simpler ParkingController uses neither
 * meter nor count.
 */
#include "gameplay/parking.h"

#include <spdlog/fmt/fmt.h>

#include "gameplay/game_objects.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/passenger.h"
#include "gameplay/passenger_companion.h"
#include "gameplay/phone_ringer.h"
#include "packs/minimap/minimap.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/game_manager.h"

namespace {
using Passengers = std::vector<engine::Ref<engine::GameObject>>;

// An entry exists when the list has the index and its object was not destroyed.
engine::GameObject* Entry(const Passengers& list, size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

// Sends a passenger walking to a door handle. Without a walker or a handle nothing changes, and
// the caller's later steps still run.
void SendTo(engine::GameObject& passenger, engine::Transform* handle) {
  auto* walker = passenger.GetComponent<Passenger>();
  if (!walker || !handle) return;
  walker->Target = handle;
  // Boarding switches the handle's collider off, so it is switched on again here; otherwise a
  // second-ride passenger could not board at a handle used on the first ride.
  if (auto* trigger = handle->GetComponent<engine::Collider>()) trigger->set_enabled(true);
  // Enabled last, so that the walker already has its Target when it starts.
  walker->set_enabled(true);
}

engine::Transform* HandleOf(const CarComponentsForPassenger* seat) {
  return seat ? seat->handleTrigger.get() : nullptr;
}

// Only raises a flag. The passenger climbs out once PassengerCompanion is in its Sit phase and
// reads the flag there.
void LetOut(engine::GameObject* passenger) {
  if (!passenger) return;
  if (auto* boarding = passenger->GetComponent<PassengerCompanion>()) boarding->getoutofcar = true;
}

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}
}  // namespace

void Parking::OnTriggerStay(engine::Collider& other) {
  GameObjects* registry = GameObjects::Instance.get();
  if (!registry || !other.CompareTag("Vehicle")) return;
  // A zone fills only after a "FixParking" mark was touched and while no completed stop is
  // pending. Both flags are shared, so they apply to whichever zone the car is in.
  if (CompareTag("Parking") && !registry->isParking && registry->isFixParking) {
    engine::Image* meter = registry->ParkingFill.get();
    // Said at the first step of a fill, not at each of its two hundred.
    if (meter ? meter->fillAmount() <= 0 : !warnedNoMeter_) {
      engine::log::Info("InStay with this parking and other vehicle && is parking false && isfixparking true");
    }
    if (meter) {
      const float before = meter->fillAmount();
      // Each call adds 0.005, so an empty meter needs about 200 calls to fill.
      meter->set_fillAmount(before + 0.005f);
      Tick(before, meter->fillAmount());
    } else if (!warnedNoMeter_) {
      warnedNoMeter_ = true;
      engine::log::Warning(
          fmt::format("Parking \"{}\": the ride registry has no ParkingFill; the zone cannot fill", name()));
    }
    // `once` belongs to this zone and outlives the meter being emptied, so coming back to a
    // completed zone may fill the meter again but cannot count it twice.
    if (meter && meter->fillAmount() >= 1 && !once) {
      once = true;
      registry->isParking = true;
      // A kinematic body no longer reacts to forces, which keeps the car still while passengers
      // move. Passenger::ReadyToDrive releases it later.
      if (engine::Rigidbody* body = other.attachedRigidbody()) body->set_isKinematic(true);
      // Raised before the ride step, so the first completed zone of the level is step 1.
      registry->ParkingCounter += 1;
      RideStep(registry->ParkingCounter, other.gameObject());
    }
  }
  // Checked after the filling above and on a differently tagged object, so the mark only opens the
  // way for a "Parking" zone's next call.
  if (CompareTag("FixParking") && !registry->isFixParking) registry->isFixParking = true;
}

void Parking::Tick(float before, float after) {
  // Written as a negation so that a NaN is turned away together with zero and negative values,
  // before tickEvery is used as a divisor.
  if (!(tickEvery > 0)) return;
  // A hair of slack, so the sums of 0.005 land on the multiples they aim at.
  const auto step = [&](float fill) { return static_cast<int>(fill / tickEvery + 1e-3f); };
  // With tickEvery at 0.05, going from 0.045 to 0.05 moves the step from 0 to 1 and sounds a tick;
  // the next nine additions stay in step 1. A full fill gives twenty ticks.
  if (step(after) == step(before)) return;
  if (KRT_GameController* controller = KRT_GameController::instance.get()) controller->PlayOnFx(tickSound);
}

// Leaving early costs the whole fill and the precise stop: the car must touch a mark again. The
// completed count and `once` are kept.
void Parking::OnTriggerExit(engine::Collider& other) {
  GameObjects* registry = GameObjects::Instance.get();
  if (!registry || !CompareTag("Parking") || !other.CompareTag("Vehicle")) return;
  if (engine::Image* meter = registry->ParkingFill.get()) meter->set_fillAmount(0);
  registry->isParking = false;
  registry->isFixParking = false;
}

// Chooses the step by the car's door count; is2door wins if both flags are set. The registry is
// dereferenced unchecked because OnTriggerStay has already tested it.
void Parking::RideStep(int count, engine::GameObject& car) {
  const auto* doors = car.GetComponent<DoorCount>();
  if (doors && doors->is2door) {
    TwoDoorStep(count, car);
  } else if (doors && doors->is4door) {
    FourDoorStep(count, car);
  } else {
    return;  // held, and no ride step
  }
  GameObjects& registry = *GameObjects::Instance;
  if (count == 2 && is_drop_point) {
    SetAll(registry.SecondPickPassengers, true);
    // Two or more drop points mean that a second ride follows: the second pick point is hidden
    // after 3 seconds and the phone rings after 10.
    if (registry.DropPoints.size() >= 2) {
      Invoke("managepoints", 3);
      Invoke("Call", 10);
    }
  }
}

// Carries one passenger per ride, entry 0 of each list. Every step also needs the first ride's
// passenger to exist, even step 3, which sends the second one. A count that doesn't match the kind
// of zone does nothing.
void Parking::TwoDoorStep(int count, engine::GameObject& car) {
  GameObjects& registry = *GameObjects::Instance;
  engine::GameObject* first = Entry(registry.passengers, 0);
  const auto* seat = car.GetComponent<CarComponentsForPassenger>();
  if (count == 1 && is_pick_point && first) {
    SendTo(*first, HandleOf(seat));
    HideParentIcon();
    Invoke("taskcomplete", 5);
  } else if (count == 2 && is_drop_point && first) {
    LetOut(first);
    SetAll(registry.DropPoints, false);
    Invoke("taskcomplete", 3);
  } else if (count == 3 && is_pick_point && first) {
    if (engine::GameObject* second = Entry(registry.SecondPickPassengers, 0)) {
      SendTo(*second, HandleOf(seat));
      HideParentIcon();
      Invoke("taskcomplete", 5);
    }
  } else if (count == 4 && is_drop_point && first) {
    // The second-ride passenger rides on: the level ends here.
    SetAll(registry.DropPoints, false);
    Invoke("taskcomplete", 0.5f);
  }
}

// Handles up to three passengers per ride, pairing list entry i with the car's seat record i. With
// two passengers and four seats, entries 0 and 1 are sent and the third lookup finds nobody.
void Parking::FourDoorStep(int count, engine::GameObject& car) {
  GameObjects& registry = *GameObjects::Instance;
  if (count == 1 && is_pick_point) {
    scripts.clear();
    for (auto* seat : car.GetComponents<CarComponentsForPassenger>()) scripts.push_back(seat);
  }
  // A one-passenger ride works in a four-door car too: asking for two riders here would hold
  // the car in the zone for good.
  if (!Entry(registry.passengers, 0)) return;
  if (count == 1 && is_pick_point) {
    for (size_t i = 0; i < 3; ++i) {
      engine::GameObject* passenger = Entry(registry.passengers, i);
      if (passenger && i < scripts.size()) SendTo(*passenger, HandleOf(scripts[i].get()));
    }
    Invoke("taskcomplete", 5);
  } else if (count == 3 && is_pick_point) {
    // Entry i to seat i, as at the first pick-up: one handle per passenger, since the first
    // to touch a handle switches it off.
    const std::vector<CarComponentsForPassenger*> seats = car.GetComponents<CarComponentsForPassenger>();
    for (size_t i = 0; i < 3; ++i) {
      engine::GameObject* passenger = Entry(registry.SecondPickPassengers, i);
      if (passenger && i < seats.size()) SendTo(*passenger, HandleOf(seats[i]));
    }
    Invoke("taskcomplete", 5);
  } else if ((count == 2 || count == 4) && is_drop_point) {
    // Step 2 empties the first ride's list and step 4 the second's; unlike in a two-door car, the
    // second group gets out too.
    const Passengers& riders = count == 2 ? registry.passengers : registry.SecondPickPassengers;
    for (size_t i = 0; i < 3; ++i) LetOut(Entry(riders, i));
    SetAll(registry.DropPoints, false);
    Invoke("taskcomplete", 1);
  }
}

// The minimap item sits on the zone's parent, not on the zone. A missing parent, item or icon just
// leaves the map as it is.
void Parking::HideParentIcon() {
  engine::Transform* parent = transform().parent();
  auto* item = parent ? parent->GetComponent<minimap::MinimapItem>() : nullptr;
  if (engine::GameObject* icon = item ? item->iconObject() : nullptr) icon->SetActive(false);
}

void Parking::taskcomplete() { GameManager::Instance().TaskComplete(); }

void Parking::managepoints() {
  GameObjects* registry = GameObjects::Instance.get();
  // Looked up again because this runs seconds after the ride step, when the registry may be gone.
  if (engine::GameObject* second = registry ? Entry(registry->Pickpoints, 1) : nullptr) second->SetActive(false);
}

void Parking::Call() {
  if (PhoneRinger* ringer = PhoneRinger::Current()) {
    ringer->MobileRing();
  } else {
    engine::log::Warning("Parking: no PhoneRinger on the player's character; the call does not ring");
  }
}

void ParkingController::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Vehicle")) return;
  engine::log::Info("heretrig");
  if (engine::Rigidbody* body = other.attachedRigidbody()) body->set_isKinematic(true);
  if (celebration) celebration->SetActive(true);
  // The half second lets the celebration show before the task is reported.
  Invoke("complete", 0.5f);
}

void ParkingController::complete() {
  // The level's audio is silenced before the report; without a controller the task still counts.
  if (KRT_GameController* controller = KRT_GameController::instance.get()) controller->DisableAudio();
  GameManager::Instance().TaskComplete();
}

void RegisterParkingTypes() {
  using engine::RegisterComponent;
  RegisterComponent<DoorCount>("DoorCount").Field("is2door", &DoorCount::is2door).Field("is4door", &DoorCount::is4door);
  RegisterComponent<CarComponentsForPassenger>("CarComponentsForPassenger")
      .Field("handleTrigger", &CarComponentsForPassenger::handleTrigger);
  RegisterComponent<pointside>("pointside").Field("door", &pointside::door).Field("sitpoint", &pointside::sitpoint);
  RegisterComponent<Doorside>("Doorside")
      .Field("LeftSide", &Doorside::LeftSide)
      .Field("RightSide", &Doorside::RightSide);
  RegisterComponent<Parking>("Parking")
      .Field("is_pick_point", &Parking::is_pick_point)
      .Field("is_drop_point", &Parking::is_drop_point)
      .Field("scripts", &Parking::scripts)
      .Field("once", &Parking::once)
      .Field("tickSound", &Parking::tickSound)
      .Field("tickEvery", &Parking::tickEvery)
      .Op("taskcomplete", &Parking::taskcomplete)
      .Op("managepoints", &Parking::managepoints)
      .Op("Call", &Parking::Call);
  RegisterComponent<ParkingController>("ParkingController")
      .Field("celebration", &ParkingController::celebration)
      .Op("complete", &ParkingController::complete);
}
