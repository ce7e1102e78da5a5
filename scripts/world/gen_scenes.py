#!/usr/bin/env python3
"""Writes the world, the 60 levels and the vehicle range into the scenes.

Inputs: levels.py (the level table), vehicles.json (the vehicle range), and the road maps
assets/maps/city.json and assets/maps/lot.json (positions of roads and bays).

It owns, and rewrites, only these parts; everything else in the files stays as it is:
  GamePlay.json, GamePlayNight.json: the root objects "Environment", "Levels" and
    "Templates", the controller's "Levels" and "PlayableLevels", the spawner's
    "spawnableVehicles";
  CarSelection.json: the root objects "Garage" (names and models of the cars) and "Stage"
    (floor, turntable and camera), the selection's "Players" and "Cars";
  Showroom.json: the root object "Templates", the showroom's "spawnableVehicles".
  MainMenu.json: the reset confirmation ("Canvas/ResetDialogue") and what the reset button
    opens.

  gen_scenes.py            rewrite the scenes (the same inputs give the same bytes)
  gen_scenes.py --check    exit 1, naming the scene, when a committed scene differs
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levels  # noqa: E402

# Scene objects the levels hook into: the gameplay UI and the shared templates.
HOOKS = {
    "player": "Player",
    "parking_meter": "Canvas/ParkingMeter/Fill",
    "hit_count": "Canvas/HitCount",
    "alarm": "SFXController/Alarm",
    "traffic_car": "TrafficCar",
    "passenger": "Passenger",
    # The tips of day level 1: its panels in the canvas; the last tip completes the first objective.
    "tutorial_tips": ["Canvas/Tutorial/Step1", "Canvas/Tutorial/Step2", "Canvas/Tutorial/Step3"],
    "tutorial_frame": "Canvas/Tutorial/MsgPanel",
}

ASSETS = None  # set from --assets

# A car parked in a bay (the level's own and the map's), the widest car of the range, and the
# gap a customer needs to walk between them to a handle.
PARKED_CAR_WIDTH = 1.9
WIDEST_CAR = 2.0
HANDLE_GAP = 0.8
# A city level's car waits at the kerb, its right side this far from it, so that a player who
# drives straight off keeps well clear of the centre line.
SPAWN_KERB_GAP = 0.35

# Zone looks, and the word the instructions use for each: one table, so text and look agree.
# (The finish flag is green.)
ZONE_LOOKS = {"pick": ("yellow", [0.95, 0.75, 0.1]), "drop": ("blue", [0.2, 0.5, 0.95])}

REWARD_BANDS = [(70, 100, 60), (40, 69, 30), (0, 39, 10)]  # percent of time left, coins

ROW_NAMES = {1: "South Street", 2: "Market Avenue", 3: "Harbour Avenue", 4: "North Street"}
COLUMN_NAMES = {"A": "Mill Lane", "B": "Elm Street", "C": "Central Avenue", "D": "Oak Street", "E": "Canal Lane"}
SPECIAL_NAMES = {"Depot-A2": "Depot Road", "E3-Harbour": "the harbour road", "Gate-GateJoin": "the gate"}


def r2(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


class Map:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.lane_width = self.data.get("laneWidth", 3.5)
        self.nodes = {n["id"]: n["at"] for n in self.data.get("nodes", [])}
        self.roads = {r["id"]: r for r in self.data.get("roads", [])}
        self.bays = {b["id"]: b for b in self.data.get("bays", [])}

    def occupied_bays(self):
        """Bays the map itself fills with a parked car."""
        cars = [tuple(p["at"]) for p in self.data.get("props", []) if p.get("kind") == "parked_car"]
        return {b["id"] for b in self.bays.values()
                if any(math.hypot(b["at"][0] - x, b["at"][1] - z) < 1.0 for x, z in cars)}

    def lanes(self, road):
        return road.get("lanes", 1)

    def half(self, road):
        return self.lanes(road) * road.get("laneWidth", self.lane_width)

    def place(self, where, side=0.0):
        """(x, z, yaw) in the kerb lane of a road, `side` metres further right."""
        road_id, share, direction = where
        road = self.roads[road_id]
        a, b = self.nodes[road["from"]], self.nodes[road["to"]]
        if direction < 0:
            a, b = b, a
            share = 1 - share
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        ux, uz = dx / length, dz / length
        lane_width = road.get("laneWidth", self.lane_width)
        offset = (self.lanes(road) - 0.5) * lane_width + side
        x = a[0] + dx * share + uz * offset
        z = a[1] + dz * share - ux * offset
        return x, z, math.degrees(math.atan2(ux, uz))

    def road_length(self, road_id):
        road = self.roads[road_id]
        a, b = self.nodes[road["from"]], self.nodes[road["to"]]
        return math.hypot(b[0] - a[0], b[1] - a[1])

    def kerb(self, where):
        """On the sidewalk beside the kerb lane."""
        road = self.roads[where[0]]
        lane_width = road.get("laneWidth", self.lane_width)
        return self.place(where, side=lane_width * 0.5 + road.get("sidewalk", 3) * 0.5 + 0.3)


def road_name(road_id):
    if road_id in SPECIAL_NAMES:
        return SPECIAL_NAMES[road_id]
    a, b = road_id.split("-")
    if a[1:] == b[1:]:
        return ROW_NAMES[int(a[1:])]
    return COLUMN_NAMES[a[0]]


def pos(x, z, y=0.0):
    return [r2(x), r2(y), r2(z)]


def rot(yaw):
    return [0, r2(yaw % 360), 0]


def mesh(name, kind, position, scale, color, emissive=None, yaw=0):
    material = {"color": [r2(c) for c in color] + [1]}
    if emissive:
        material["emissive"] = [r2(c) for c in emissive] + [1]
    entry = {"name": name, "position": position, "scale": scale,
             "components": [{"type": "MeshRenderer", "mesh": kind, "material": material}]}
    if yaw:
        entry["rotation"] = rot(yaw)
    return entry


def trigger(size, center=None):
    c = {"type": "BoxCollider", "isTrigger": True, "size": size}
    if center:
        c["center"] = center
    return c


class LevelWriter:
    def __init__(self, scene, index, level, city, lot, night):
        self.scene, self.n, self.level, self.night = scene, index + 1, level, night
        self.root = f"Levels/Level{self.n}"
        self.city = index < 15
        self.map = city if self.city else lot
        self.children = []
        self.objectives = []
        self.registry = {"passengers": [], "SecondPickPassengers": [], "Pickpoints": [], "DropPoints": []}
        self.route = 0.0  # metres, for the level time check

    def path(self, *parts):
        return "/".join((self.root,) + parts)

    # --- markers
    def zone(self, name, x, z, yaw, width, length, role, color):
        """A parking zone: the area to hold the car in, its precise-stop mark, the meter."""
        glow = [c * 0.6 for c in color] if self.night else None
        children = [
            # The car must cover the middle of the bay and touch the line at its end.
            {"name": "Zone", "tag": "Parking", "components": [
                trigger([r2(width * 0.5), 2, r2(length * 0.5)], [0, 1, 0]),
                {"type": "Parking", "is_pick_point": role == "pick", "is_drop_point": role == "drop",
                 "tickSound": "parking_meter_tick"},
                {"type": "ZoneMeterMarker", "bar": self.path(name, "MeterBar"), "beacon": self.path(name, "Beacon"),
                 "length": r2(length)}]},
            {"name": "Mark", "tag": "FixParking", "position": [0, 0, r2(length * 0.5 - 0.5)], "components": [
                trigger([r2(width - 0.6), 2, 0.6], [0, 1, 0]), {"type": "Parking"}]},
            mesh("Pad", "plane", [0, 0.03, 0], [r2(width), 1, r2(length)], color, glow),
            mesh("StopLine", "plane", [0, 0.04, r2(length * 0.5 - 0.5)], [r2(width), 1, 0.3], [1, 1, 1], glow),
            mesh("Beacon", "cylinder", [0, 4, 0], [0.4, 8, 0.4], color, glow),
            # The meter on the road: the bar beside the pad grows toward the stop line.
            mesh("MeterTrack", "box", [r2(-width * 0.5 - 0.35), 0.04, 0], [0.4, 0.04, r2(length)], [0.12, 0.12, 0.14]),
            mesh("MeterBar", "box", [r2(-width * 0.5 - 0.35), 0.06, r2(-length * 0.5)], [0.4, 0.05, 0.01], [1, 0.75, 0.1]),
        ]
        entry = {"name": name, "active": True, "position": pos(x, z), "rotation": rot(yaw),
                 "components": [{"type": "MinimapItem", "icon": "icon_pickupzone" if role == "pick" else "icon_dropoffzone",
                                  "color": [r2(c) for c in color] + [1], "size": 14}],
                 "children": children}
        self.children.append(entry)
        return self.path(name)

    def finish(self, x, z, yaw):
        glow = [0.1, 0.6, 0.2] if self.night else None
        self.children.append({
            "name": "Finish", "position": pos(x, z), "rotation": rot(yaw),
            "components": [{"type": "MinimapItem", "color": [0.2, 0.9, 0.3, 1], "size": 16}],
            "children": [
                {"name": "Trigger", "components": [
                    trigger([5, 3, 3], [0, 1.5, 0]),
                    {"type": "ParkingController", "celebration": self.path("Finish", "Celebration")}]},
                mesh("Pad", "plane", [0, 0.03, 0], [5, 1, 3], [0.2, 0.8, 0.3], glow),
                mesh("FlagPole", "cylinder", [3, 2.5, 0], [0.15, 5, 0.15], [0.9, 0.9, 0.9]),
                mesh("Flag", "box", [3.6, 4.5, 0], [1.2, 0.8, 0.05], [0.2, 0.8, 0.3], glow),
                {"name": "Celebration", "active": False, "children": [
                    mesh("Burst", "sphere", [0, 3, 0], [3, 3, 3], [1, 0.85, 0.2], [0.6, 0.5, 0.1])]},
            ]})
        return self.path("Finish")

    def riders(self, group, where, count, active):
        x, z, yaw = self.map.kerb(where) if self.city else where
        paths = []
        entries = []
        for i in range(count):
            # Side by side along the kerb, facing the road.
            along = (i - (count - 1) / 2) * 1.2
            rx = x + math.sin(math.radians(yaw)) * along
            rz = z + math.cos(math.radians(yaw)) * along
            name = f"Rider{i + 1}"
            # Second-ride riders wait hidden, each on its own: the first drop-off shows them.
            entry = {"prefab": HOOKS["passenger"], "name": name, "position": pos(rx, rz), "rotation": rot(yaw - 90)}
            if not active:
                entry["active"] = False
            entries.append(entry)
            paths.append(self.path(group, name))
        self.children.append({"name": group, "children": entries})
        return paths

    def cones(self, name, where, count):
        """An obstacle stretch: cones on alternate sides of the kerb lane to weave through."""
        entries = []
        road = self.map.roads[where[0]]
        lane_width = road.get("laneWidth", self.map.lane_width)
        for i in range(count):
            share = where[1] + (i - count / 2) * 6 / self.map.road_length(where[0])
            side = (-0.5 if i % 2 else 0.5) * lane_width * 0.6
            x, z, yaw = self.map.place((where[0], share, where[2]), side)
            entries.append(self.obstacle(f"Cone{i + 1}", x, z, yaw))
        self.children.append({"name": name, "children": entries})

    def obstacle(self, name, x, z, yaw):
        return {"name": name, "position": pos(x, z), "rotation": rot(yaw), "components": [
            {"type": "BoxCollider", "size": [0.6, 1, 0.6], "center": [0, 0.5, 0]},
            {"type": "MeshRenderer", "mesh": "cone", "material": {"color": [1, 1, 1, 1]}},
            {"type": "gameOver", "hitcount": HOOKS["hit_count"], "alaramsound": HOOKS["alarm"],
             "bumpSound": "bump"}]}

    def objective(self, finish, text):
        self.objectives.append({"FinishPoint": finish, "Instruction": text})

    # --- level kinds
    def spawn(self, where):
        if self.city:
            lane_width = self.map.roads[where[0]].get("laneWidth", self.map.lane_width)
            x, z, yaw = self.map.place(where, side=lane_width * 0.5 - WIDEST_CAR * 0.5 - SPAWN_KERB_GAP)
        else:
            x, z, yaw = self.map.place(where)
        self.spawn_at = (x, z)
        self.children.insert(0, {"name": "Spawn", "position": pos(x, z), "rotation": rot(yaw)})

    def distance_to(self, x, z):
        d = abs(x - self.last[0]) + abs(z - self.last[1])
        self.route += d
        self.last = (x, z)

    def build(self):
        level = self.level
        self.spawn(level["spawn"])
        self.last = self.spawn_at
        kind = level["kind"]
        if self.city:
            self.children.append({"name": "Traffic", "components": [{
                "type": "TrafficSystem", "network": "Environment/City", "carTemplate": HOOKS["traffic_car"],
                "density": level.get("traffic", 0), "seed": self.n * 7 + (100 if self.night else 0),
                "cruiseSpeed": 8 + min(self.n, 15) * 0.2, "headlights": self.night}]})
        if level.get("tutorial") and has_object(self.scene, HOOKS["tutorial_frame"]):
            self.children.append({"name": "Tutorial", "active": False, "components": [{
                "type": "GameTutorial", "Instruction": HOOKS["tutorial_tips"], "MsgPanel": HOOKS["tutorial_frame"]}]})
            self.objective(self.path("Tutorial"), "Welcome! Read the tips on the screen.")
        if kind == "drive":
            gx, gz, gyaw = self.map.place(level["goal"])
            finish = self.finish(gx, gz, gyaw)
            self.distance_to(gx, gz)
            self.objective(finish, f"Drive to the green flag on {road_name(level['goal'][0])}.")
        elif kind in ("ride", "ride2"):
            self.ride(level, second=kind == "ride2")
        elif kind == "park":
            self.park(level)
        for i, (where, count) in enumerate(level.get("cones", [])):
            if count:
                self.cones(f"Obstacles{i + 1}", where, count)
        if self.registry["passengers"] or self.registry["Pickpoints"]:
            self.children.append({"name": "Registry", "components": [dict(
                {"type": "GameObjects"}, **self.registry, ParkingFill=HOOKS["parking_meter"])]})

    def ride(self, level, second):
        riders = level.get("riders", 2)
        px, pz, pyaw = self.map.place(level["pick"])
        pick = self.zone("PickUp1", px, pz, pyaw, 3.2, 7, "pick", ZONE_LOOKS["pick"][1])
        self.registry["passengers"] = self.riders("Riders1", level["pick"], riders, True)
        dx, dz, dyaw = self.map.place(level["drop"])
        drop = self.zone("DropOff1", dx, dz, dyaw, 3.2, 7, "drop", ZONE_LOOKS["drop"][1])
        self.registry["Pickpoints"].append(pick)
        self.registry["DropPoints"].append(drop)
        who = "the rider" if riders == 1 else f"the {riders} riders (a two-door car takes one)"
        self.distance_to(px, pz)
        self.objective(pick, f"Pick up {who} at the {ZONE_LOOKS['pick'][0]} marker on {road_name(level['pick'][0])}; "
                             "touch the white line and hold still.")
        self.distance_to(dx, dz)
        self.objective(drop, f"Drop them at the {ZONE_LOOKS['drop'][0]} marker on {road_name(level['drop'][0])}.")
        if second:
            qx, qz, qyaw = self.map.place(level["pick2"])
            pick2 = self.zone("PickUp2", qx, qz, qyaw, 3.2, 7, "pick", ZONE_LOOKS["pick"][1])
            self.registry["SecondPickPassengers"] = self.riders("Riders2", level["pick2"], riders, False)
            ex, ez, eyaw = self.map.place(level["drop2"])
            drop2 = self.zone("DropOff2", ex, ez, eyaw, 3.2, 7, "drop", ZONE_LOOKS["drop"][1])
            self.registry["Pickpoints"].append(pick2)
            self.registry["DropPoints"].append(drop2)
            self.distance_to(qx, qz)
            self.objective(pick2, f"A new fare is calling! Answer the phone, then pick them up on "
                                  f"{road_name(level['pick2'][0])}.")
            self.distance_to(ex, ez)
            self.objective(drop2, f"Take them to the {ZONE_LOOKS['drop'][0]} marker on {road_name(level['drop2'][0])}.")

    def park(self, level):
        style = level["style"]
        how = {"forward": "nose first", "reverse": "in reverse", "parallel": "alongside the kerb",
               "angled": "along the angled lines", "cones": "through the cone lane"}[style]
        names = [("PickUp1", "pick", ZONE_LOOKS["pick"][1]), ("DropOff1", "drop", ZONE_LOOKS["drop"][1])]
        for lane in level.get("cone_lanes", []):
            self.cone_lane(lane)
        for i, bay_id in enumerate(level.get("parked", [])):
            bay = self.map.bays[bay_id]
            yaw = bay["heading"]
            self.children.append({"name": f"Parked{i + 1}", "position": pos(*bay["at"]), "rotation": rot(yaw), "children": [
                dict(mesh("Body", "box", [0, 0.6, 0], [1.9, 1.1, 4.3], [0.3 + 0.1 * (i % 3), 0.3, 0.35]),
                     components=[{"type": "MeshRenderer", "mesh": "box",
                                  "material": {"color": [r2(0.3 + 0.1 * (i % 3)), 0.3, 0.35, 1]}},
                                 {"type": "BoxCollider"}])]})
        occupied = self.map.occupied_bays() | set(level.get("parked", []))
        for (name, role, color), bay_id in zip(names, level["bays"]):
            if bay_id in occupied:
                raise SystemExit(f"gen_scenes: level {self.n} parks in bay {bay_id}, which holds a parked car")
            bay = self.map.bays[bay_id]
            width, length = bay.get("size", [2.8, 5.5])
            yaw = bay["heading"] + (180 if style == "reverse" else 0)
            x, z = bay["at"]
            path = self.zone(name, x, z, yaw if style != "reverse" else bay["heading"], width, length, role, color)
            (self.registry["Pickpoints"] if role == "pick" else self.registry["DropPoints"]).append(path)
            self.distance_to(x, z)
            if role == "pick" and style != "parallel":
                # The customers walk to the handles on the car's right: a parked car there
                # leaves them too narrow a gap (a car centred in the bay, the widest there is).
                facing = math.radians(bay["heading"] + (180 if style == "reverse" else 0))
                right = (math.cos(facing), -math.sin(facing))
                for other in occupied:
                    ox, oz = self.map.bays[other]["at"]
                    beside = (ox - x) * right[0] + (oz - z) * right[1]
                    along = abs((ox - x) * right[1] - (oz - z) * right[0])
                    if 0 < beside and along < 1 and beside - WIDEST_CAR / 2 - PARKED_CAR_WIDTH / 2 < HANDLE_GAP:
                        raise SystemExit(f"gen_scenes: level {self.n} picks up in bay {bay_id}, whose handle side "
                                         f"bay {other} holds a parked car: the customers cannot reach the car")
            if role == "pick":
                # The valet's customer waits out of the car's way on its right, the handle side:
                # on the kerb side of a parallel spot, or beyond the stop line in line with the
                # bay's edge, so that the walk back to the handle runs along the car's side. From
                # straight ahead of the car it ran into the car's corner and was pushed about.
                lx, lz = (width * 0.5 + 1.5, 0) if style == "parallel" else (width * 0.5 + 0.2, length * 0.5 + 1.5)
                h = math.radians(bay["heading"])
                rx = x + lx * math.cos(h) + lz * math.sin(h)
                rz = z - lx * math.sin(h) + lz * math.cos(h)
                # One customer: the instructions name one, and a two-door car takes no more.
                self.registry["passengers"] = self.riders("Customers", (rx, rz, bay["heading"] + 90), 1, True)
                text = f"Park {how} in bay {bay_id}: touch the white line and hold until the meter fills."
            else:
                text = f"Now park {how} in bay {bay_id} and let your customer out."
            self.objective(path, text)

    def cone_lane(self, bay_id):
        bay = self.map.bays[bay_id]
        x, z = bay["at"]
        entries = []
        # Two rows of cones from the aisle up to the bay, a car and a half wide.
        for k in range(6):
            for side in (-1, 1):
                cz = z - 4 - k * 2.2
                entries.append(self.obstacle(f"Cone{len(entries) + 1}", x + side * 1.9, cz, 0))
        self.children.append({"name": f"ConeLane{bay_id}", "children": entries})

    def record(self):
        minutes, seconds = (int(p) for p in self.level.get("time", "0:00").split(":"))
        timed = minutes * 60 + seconds > 0
        record = {
            "LevelObject": self.root,
            "PrimaryPlayer": {"SpawnPoint": self.path("Spawn")},
            "Objectives": self.objectives,
            "isTimeBased": timed,
            "Minutes": minutes,
            "Seconds": seconds,
            "GiveReward": True,
            "RewardLevels": [{"MinTime": lo, "MaxTime": hi, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": coins}]}
                             for lo, hi, coins in REWARD_BANDS],
        }
        return record

    def entry(self):
        return {"name": f"Level{self.n}", "active": False, "children": self.children}


def has_object(scene, path):
    entries = scene["objects"]
    for name in path.split("/"):
        match = [e for e in entries if e.get("name") == name]
        if not match:
            return False
        entries = match[0].get("children", [])
    return True


def car_prefab(assets, vehicle):
    """The template with the car's seats and doors: four-door cars have their own."""
    if vehicle["doors"] == 4 and os.path.exists(os.path.join(assets, "prefabs", "CarPlayer4Door.json")):
        return "CarPlayer4Door"
    return "CarPlayer"


def minimap_marks(template):
    """The car and a dot ahead of it on the minimap, for the gameplay scenes."""
    template["components"].append({"type": "MinimapItem", "color": [0.25, 0.6, 1, 1], "size": 14})
    template["children"].append({"name": "Nose", "position": [0, 0, 4], "components": [
        {"type": "MinimapItem", "color": [1, 1, 1, 1], "size": 6}]})
    return template


def car_meshes(vehicle):
    """The car's look: body, cabin and wheels, the same in play and in the garage."""
    w, h, l = vehicle["size"]
    children = [
        mesh("Body", "box", [0, r2(h * 0.35), 0], [w, r2(h * 0.5), l], vehicle["paint"]),
        mesh("Cabin", "box", [0, r2(h * 0.78), r2(-l * 0.05)], [r2(w * 0.9), r2(h * 0.4), r2(l * 0.5)], [0.15, 0.2, 0.25]),
    ]
    for side in (-1, 1):
        for end in (-1, 1):
            children.append(mesh(f"Wheel{'F' if end > 0 else 'R'}{'L' if side < 0 else 'R'}", "cylinder",
                                 [r2(side * w * 0.45), 0.35, r2(end * vehicle["wheelBase"] * 0.5)], [0.35, 0.7, 0.7],
                                 [0.08, 0.08, 0.08]))
    children[-4:] = [dict(c, rotation=[0, 0, 90]) for c in children[-4:]]
    return children


def vehicle_template(vehicle, night, showroom=False):
    w, h, l = vehicle["size"]
    speed, handling, accel = vehicle["speed"], vehicle["handling"], vehicle["acceleration"]
    control = {"type": "VehicleControl",
               "topSpeed": r2(14 + speed * 0.2), "acceleration": r2(4 + accel * 0.08),
               "maxSteerAngle": r2(24 + handling * 0.14), "grip": r2(0.7 + handling * 0.0025),
               "wheelBase": vehicle["wheelBase"], "maxTurnRate": r2(70 + handling * 0.5)}
    components = [{"type": "Rigidbody", "mass": vehicle["mass"]} if not showroom else
                  {"type": "Rigidbody", "mass": vehicle["mass"], "isKinematic": True},
                  {"type": "BoxCollider", "size": [w, h, l]},
                  control]
    children = car_meshes(vehicle)
    if night:
        # Dipped headlamps: a spot at the front, tilted down onto the road ahead.
        children.append({"name": "Headlights", "position": [0, r2(h * 0.45), r2(l * 0.5)], "rotation": [8, 0, 0],
                         "components": [{"type": "Light", "lightType": "Spot", "color": [1, 0.95, 0.85, 1],
                                         "intensity": 5, "range": 35, "spotAngle": 50}]})
    return {"prefab": car_prefab(ASSETS, vehicle), "name": vehicle["name"], "components": components, "children": children}


def replace_root(scene, name, entry, after=None):
    objects = scene["objects"]
    for i, o in enumerate(objects):
        if o.get("name") == name and "prefab" not in o:
            objects[i] = entry
            return
    objects.append(entry)


def find_component(scene, object_name, type_name):
    for o in scene["objects"]:
        if o.get("name") == object_name:
            for c in o.get("components", []):
                if c.get("type") == type_name:
                    return c
    raise SystemExit(f"gen_scenes: no {type_name} on \"{object_name}\"")


def gameplay(scene, table, vehicles, city, lot, night):
    writers = [LevelWriter(scene, i, level, city, lot, night) for i, level in enumerate(table)]
    for w in writers:
        w.build()
    controller = find_component(scene, "GameController", "KRT_GameController")
    controller["PlayableLevels"] = len(writers)
    controller["Levels"] = [w.record() for w in writers]
    replace_root(scene, "Environment", {
        "name": "Environment",
        "components": [{"type": "LevelSite", "character": HOOKS["player"]}],
        "children": [
            {"name": "City", "components": [{"type": "RoadNetwork", "map": "city", "night": night}]},
            {"name": "ParkingLot", "active": False, "components": [{"type": "RoadNetwork", "map": "lot", "night": night}]},
        ]})
    replace_root(scene, "Levels", {"name": "Levels", "children": [w.entry() for w in writers]})
    replace_root(scene, "Templates", {"name": "Templates", "active": False,
                                      "children": [minimap_marks(vehicle_template(v, night)) for v in vehicles]})
    find_component(scene, "Spawner", "SelectionController")["spawnableVehicles"] = [
        f"Templates/{v['name']}" for v in vehicles]


# The garage's turntable (degrees per second), its camera and where the car's name sits.
TURNTABLE_SPEED = 20
GARAGE_CAMERA_POSITION = [3.8, 4, -13]
GARAGE_CAMERA_ROTATION = [14, 0, 0]
GARAGE_NAME_HEIGHT = 0.28


def car_selection(scene, vehicles):
    selection = find_component(scene, "CarSelection", "KRT_PlayerSelection")
    selection["Cars"] = [f"Garage/{v['name']}" for v in vehicles]
    selection["Players"] = [{
        "Name": v["name"], "Info": v["info"], "PlayerObject": f"Garage/{v['name']}",
        "Speed": v["speed"], "Handling": v["handling"], "Acceleration": v["acceleration"],
        "Locked": v["price"] > 0, "LevelRequired": 1, "currnecyRequired": v["price"]} for v in vehicles]
    # The shown car stands on the turntable between the two arrows, its name below it, clear of
    # the stats on the right. The selection shows one entry at a time, so each entry carries its
    # own model; a model turns only while shown, starting three-quarters on to the camera.
    replace_root(scene, "Garage", {"name": "Garage", "children": [
        {"name": v["name"], "position": [0, 0, 0], "components": [
            {"type": "RectLayout", "anchor": [0.265, GARAGE_NAME_HEIGHT], "size": [340, 60]},
            {"type": "Text", "text": v["name"], "fontSize": 40}],
         "children": [{"name": "Model", "components": [
             {"type": "ObjectRotator", "RotateAxis": "Y", "RotarSpeed": TURNTABLE_SPEED, "rotateDegree": 120}],
             "children": car_meshes(v)}]}
        for v in vehicles]})
    # The camera stands off to the right of the turntable so that the car shows in the left
    # half of the screen, between the arrows.
    replace_root(scene, "Stage", {"name": "Stage", "children": [
        {"name": "Floor", "position": [0, -0.1, 8], "scale": [80, 0.1, 60], "components": [
            {"type": "MeshRenderer", "mesh": "box", "material": {"color": [0.22, 0.24, 0.28, 1]}}]},
        {"name": "Turntable", "position": [0, -0.03, 0], "scale": [6, 0.06, 6], "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "material": {"color": [0.42, 0.42, 0.46, 1]}},
            {"type": "ObjectRotator", "RotateAxis": "Y", "RotarSpeed": TURNTABLE_SPEED}]},
        {"name": "MainCamera", "position": GARAGE_CAMERA_POSITION, "rotation": GARAGE_CAMERA_ROTATION,
         "components": [{"type": "Camera", "fieldOfView": 40}]}]})


def showroom(scene, vehicles):
    find_component(scene, "Showroom", "SelectionExample")["spawnableVehicles"] = [
        f"Templates/{v['name']}" for v in vehicles]
    replace_root(scene, "Templates", {"name": "Templates", "active": False,
                                      "children": [vehicle_template(v, False, showroom=True) for v in vehicles]})


# The progress reset asks first: one tap on the menu must not wipe the levels.
RESET_QUESTION = "Reset your level progress? The levels you opened lock again; your cash and cars stay."
MENU_BUTTON_COLOR = [0.2, 0.4, 0.7, 1]


def dialogue_button(name, anchor, text, color, on_click):
    return {"name": name, "components": [
        {"type": "RectLayout", "anchor": anchor, "size": [220, 64]},
        {"type": "Image", "color": color},
        {"type": "Text", "text": text, "fontSize": 24},
        {"type": "Button", "onClick": on_click}]}


def find_child(scene, path):
    entries, found = scene["objects"], None
    for name in path.split("/"):
        match = [e for e in entries if e.get("name") == name]
        if not match:
            raise SystemExit(f"gen_scenes: no \"{path}\" in the scene")
        found = match[0]
        entries = found.get("children", [])
    return found


def main_menu(scene):
    dialogue_path = "Canvas/ResetDialogue"
    close = {"target": dialogue_path, "component": "MenuPanel", "operation": "Close"}
    dialogue = {"name": "ResetDialogue", "active": False, "components": [
        {"type": "RectLayout", "anchor": [0.5, 0.5], "size": [700, 360]},
        {"type": "Image", "color": [0.1, 0.12, 0.16, 1], "modal": True},
        {"type": "MenuPanel"}],
        "children": [
            {"name": "Text", "components": [
                {"type": "RectLayout", "anchor": [0.5, 0.65], "size": [600, 140]},
                {"type": "Text", "text": RESET_QUESTION, "fontSize": 28}]},
            dialogue_button("ResetBtn", [0.3, 0.2], "Reset", [0.6, 0.2, 0.2, 1],
                            [{"target": "Menu", "component": "KRT_MainMenu", "operation": "ResetSaveData"}, close]),
            dialogue_button("CancelBtn", [0.7, 0.2], "Cancel", MENU_BUTTON_COLOR, [close])]}
    canvas = find_child(scene, "Canvas")
    # Drawn over the menu, under the exit dialogue that the back key opens over anything.
    canvas["children"] = [c for c in canvas["children"] if c.get("name") != "ResetDialogue"]
    names = [c.get("name") for c in canvas["children"]]
    canvas["children"].insert(names.index("ExitDialogue"), dialogue)
    button = find_child(scene, "Canvas/Buttons/ResetBtn")
    [c for c in button["components"] if c["type"] == "Button"][0]["onClick"] = [
        {"target": dialogue_path, "component": "MenuPanel", "operation": "Open"}]


def render(scene):
    # The layout every scene file of the project uses, so untouched parts keep their bytes.
    return json.dumps(scene, indent=1, ensure_ascii=False) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets"))
    args = parser.parse_args()
    global ASSETS
    ASSETS = args.assets
    with open(os.path.join(HERE, "vehicles.json"), encoding="utf-8") as f:
        vehicles = json.load(f)["vehicles"]
    city = Map(os.path.join(args.assets, "maps", "city.json"))
    lot = Map(os.path.join(args.assets, "maps", "lot.json"))
    jobs = {
        "GamePlay": lambda s: gameplay(s, levels.DAY, vehicles, city, lot, False),
        "GamePlayNight": lambda s: gameplay(s, levels.NIGHT, vehicles, city, lot, True),
        "CarSelection": lambda s: car_selection(s, vehicles),
        "Showroom": lambda s: showroom(s, vehicles),
        "MainMenu": main_menu,
    }
    stale = []
    for name, job in jobs.items():
        path = os.path.join(args.assets, "scenes", name + ".json")
        with open(path, encoding="utf-8") as f:
            committed = f.read()
        scene = json.loads(committed)
        job(scene)
        text = render(scene)
        if args.check:
            # Compared as data, so hand edits elsewhere in the file may be formatted freely.
            if json.loads(committed) != json.loads(text):
                stale.append(path)
        elif text != committed:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"wrote {path}")
    if stale:
        for path in stale:
            print(f"{path}: differs from what scripts/world/gen_scenes.py generates; rerun it", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
