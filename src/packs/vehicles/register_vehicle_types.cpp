/*
 * Describes the pack's components to the engine's registry, tying a text name to each listed
 * member. Field exposes a data member, Op a method that takes no arguments, and Order sets where a
 * component runs relative to the others, lower numbers first. The orders form a chain: player
 * input and the camera switchboard at -100, the drivers at -10, then the cars, which set none.
 * Private state and static references stay out of the registry.
 */
#include "packs/vehicles/register_vehicle_types.h"

#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/car_parts.h"
#include "packs/vehicles/engine_sound.h"
#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "packs/vehicles/vehicle_control.h"
#include "packs/vehicles/walking_character.h"
#include "platform/registry.h"

namespace vehicles {

void RegisterVehicleTypes() {
  using engine::RegisterComponent;
  // Only the source and the two pitch limits are exposed, and no order is set.
  RegisterComponent<EngineSound>("EngineSound")
      .Field("source", &EngineSound::source)
      .Field("idlePitch", &EngineSound::idlePitch)
      .Field("topPitch", &EngineSound::topPitch);
  // The numbers must match the VehicleStatus enumerators. VehicleControl::Unattended treats
  // EmptyOff and EmptyOn as a car with nobody at the wheel, so a car set to either one can show
  // its waiting lights.
  engine::RegisterEnum<VehicleStatus>("VehicleStatus",
                                      {{"EmptyOff", 0}, {"EmptyOn", 1}, {"AI", 2}, {"Player", 3}});
  // The four inputs are exposed beside the tuning, so a value can reach them without passing
  // through SetInput and its clamps; FixedUpdate therefore clamps throttle, steering and brake
  // again. Angles and the turn rate are in degrees here and become radians only inside the step.
  RegisterComponent<VehicleControl>("VehicleControl")
      .Field("acceleration", &VehicleControl::acceleration)
      .Field("brakeDeceleration", &VehicleControl::brakeDeceleration)
      .Field("coastDeceleration", &VehicleControl::coastDeceleration)
      .Field("handbrakeDeceleration", &VehicleControl::handbrakeDeceleration)
      .Field("topSpeed", &VehicleControl::topSpeed)
      .Field("reverseSpeed", &VehicleControl::reverseSpeed)
      .Field("maxSteerAngle", &VehicleControl::maxSteerAngle)
      .Field("wheelBase", &VehicleControl::wheelBase)
      .Field("maxTurnRate", &VehicleControl::maxTurnRate)
      .Field("grip", &VehicleControl::grip)
      .Field("handbrakeGrip", &VehicleControl::handbrakeGrip)
      .Field("openDoorSound", &VehicleControl::openDoorSound)
      .Field("closeDoorSound", &VehicleControl::closeDoorSound)
      .Field("hornSound", &VehicleControl::hornSound)
      .Field("waitingLights", &VehicleControl::waitingLights)
      .Field("throttleInput", &VehicleControl::throttleInput)
      .Field("steerInput", &VehicleControl::steerInput)
      .Field("brakeInput", &VehicleControl::brakeInput)
      .Field("handbrakeInput", &VehicleControl::handbrakeInput);
  // Drivers run before the car they steer, so input reaches it in the same step.
  RegisterComponent<AIVehicle>("AIVehicle")
      .Field("vehicleStatus", &AIVehicle::vehicleStatus)
      .Field("waypoints", &AIVehicle::waypoints)
      .Field("currentWaypoint", &AIVehicle::currentWaypoint)
      .Field("cruiseSpeed", &AIVehicle::cruiseSpeed)
      .Field("waypointRadius", &AIVehicle::waypointRadius)
      .Field("laneOffset", &AIVehicle::laneOffset)
      .Field("sensorLength", &AIVehicle::sensorLength)
      .Field("stopDistance", &AIVehicle::stopDistance)
      .Field("sensorIgnoresStatic", &AIVehicle::sensorIgnoresStatic)
      .Field("sensorHalfWidth", &AIVehicle::sensorHalfWidth)
      .Field("route", &AIVehicle::route)
      .Field("holdAtEnd", &AIVehicle::holdAtEnd)
      .Order(-10);
  // The horn looks up VehicleControl on the object that holds CarParts, so both components belong
  // on the same object.
  RegisterComponent<CarParts>("CarParts")
      .Field("cameraViews", &CarParts::cameraViews)
      .Field("driverDoor", &CarParts::driverDoor)
      .Field("driverSeat", &CarParts::driverSeat);
  // Each touch button needs both its Down and its Up operation bound, because the hold flag stays
  // set until the Up call or until the touch panel is no longer wanted. TakeWheel and SetHeldInput
  // are not registered, so they are reached from C++ only. Running at -100 puts a press of E ahead
  // of the drivers in the same update.
  RegisterComponent<InputController>("InputController")
      .Field("controlMode", &InputController::controlMode)
      .Field("steerSensitivity", &InputController::steerSensitivity)
      .Field("autoAccelerate", &InputController::autoAccelerate)
      .Field("getInVehicleUI", &InputController::getInVehicleUI)
      .Field("getOutVehicleUI", &InputController::getOutVehicleUI)
      .Field("touchControlsUI", &InputController::touchControlsUI)
      .Op("GetIn", &InputController::GetIn)
      .Op("GetOut", &InputController::GetOut)
      .Op("Horn", &InputController::Horn)
      .Op("GasDown", &InputController::GasDown)
      .Op("GasUp", &InputController::GasUp)
      .Op("ReverseDown", &InputController::ReverseDown)
      .Op("ReverseUp", &InputController::ReverseUp)
      .Op("LeftDown", &InputController::LeftDown)
      .Op("LeftUp", &InputController::LeftUp)
      .Op("RightDown", &InputController::RightDown)
      .Op("RightUp", &InputController::RightUp)
      .Op("HandbrakeDown", &InputController::HandbrakeDown)
      .Op("HandbrakeUp", &InputController::HandbrakeUp)
      .Order(-100);
  // A target to follow and three numbers are the whole setup; this camera has no views to switch
  // and so no operation.
  RegisterComponent<CharacterFollowCamera>("CharacterFollowCamera")
      .Field("target", &CharacterFollowCamera::target)
      .Field("distance", &CharacterFollowCamera::distance)
      .Field("height", &CharacterFollowCamera::height)
      .Field("smoothing", &CharacterFollowCamera::smoothing);
  // currentView and preferredView are indexes into cameraViews, with -1 for the place behind the
  // car, so reordering the views changes what a stored index selects. SetCameraViews takes an
  // argument and is left out; NextView is the only operation.
  RegisterComponent<VehicleFollowCamera>("VehicleFollowCamera")
      .Field("target", &VehicleFollowCamera::target)
      .Field("cameraViews", &VehicleFollowCamera::cameraViews)
      .Field("currentView", &VehicleFollowCamera::currentView)
      .Field("preferredView", &VehicleFollowCamera::preferredView)
      .Field("distance", &VehicleFollowCamera::distance)
      .Field("height", &VehicleFollowCamera::height)
      .Field("smoothing", &VehicleFollowCamera::smoothing)
      .Op("NextView", &VehicleFollowCamera::NextView);
  // Both fields refer to the camera components registered above.
  RegisterComponent<TrafficManager>("TrafficManager")
      .Field("playerCamera", &TrafficManager::playerCamera)
      .Field("vehicleCamera", &TrafficManager::vehicleCamera)
      .Order(-100);
  // The four times matter for phases that run on their own clock. carParts is the link
  // InputController::Horn follows to find the car. GetOutOfCar is registered, while
  // GetIntoNearestCar, which returns whether a car was found, is called from C++ by
  // InputController::GetIn.
  RegisterComponent<WalkingCharacterController>("WalkingCharacterController")
      .Field("character", &WalkingCharacterController::character)
      .Field("animator", &WalkingCharacterController::animator)
      .Field("walkSpeed", &WalkingCharacterController::walkSpeed)
      .Field("turnSpeed", &WalkingCharacterController::turnSpeed)
      .Field("getInDistance", &WalkingCharacterController::getInDistance)
      .Field("openDoorTime", &WalkingCharacterController::openDoorTime)
      .Field("getInTime", &WalkingCharacterController::getInTime)
      .Field("closeDoorTime", &WalkingCharacterController::closeDoorTime)
      .Field("getOutTime", &WalkingCharacterController::getOutTime)
      .Field("carParts", &WalkingCharacterController::carParts)
      .Op("GetOutOfCar", &WalkingCharacterController::GetOutOfCar);
}

}  // namespace vehicles
