"""The 60 levels of the two gameplay scenes, one line each.

City levels (1-15) name places on the city map (assets/maps/city.json) as
(road id, share of its length from its first node, direction): direction +1 drives from the
road's first node to its second, -1 the other way. Parking levels (16-30) name bays of the
lot map (assets/maps/lot.json). gen_scenes.py turns each line into scene objects.

Kinds:
  drive   spawn -> goal (a finish flag).
  ride    pick-up zone, drop-off zone; `riders` wait at the pick-up (a two-door car takes one).
  ride2   two rides; the phone rings after the first drop-off and hands over the second.
  park    valet work in the lot: park in bay 1 (a customer gets in), then in bay 2 (out).
Options: traffic (cars), time (m:ss, 0 for none), cones (obstacle stretches: (place, count)),
parked (lot bays with a parked car), tutorial (the tips of day level 1).
gen_scenes.py refuses a park level that uses a bay holding a parked car (the level's or the
map's), or picks up in a bay with a parked car on its handle side (the car's right).
"""

# --- day: the city, from the first drive to the rush hour.
DAY_CITY = [
    dict(kind="drive", spawn=("C2-C3", 0.25, +1), goal=("C3-D3", 0.6, +1), traffic=0, time="0:55", tutorial=True),
    dict(kind="drive", spawn=("B2-C2", 0.3, +1), goal=("D2-D3", 0.55, +1), traffic=4, time="0:48"),
    dict(kind="drive", spawn=("A1-A2", 0.3, +1), goal=("D3-D4", 0.6, +1), traffic=6, time="1:44"),
    dict(kind="ride", spawn=("C1-C2", 0.3, +1), pick=("C2-D2", 0.5, +1), drop=("D2-D3", 0.6, +1), riders=2, traffic=6, time="1:30"),
    dict(kind="ride", spawn=("B3-B4", 0.4, -1), pick=("B2-B3", 0.4, -1), drop=("C1-D1", 0.5, +1), riders=2, traffic=8, time="1:57"),
    dict(kind="ride", spawn=("D1-D2", 0.3, +1), pick=("C3-D3", 0.5, -1), drop=("A3-B3", 0.5, -1), riders=3, traffic=8, time="1:59"),
    dict(kind="ride", spawn=("E2-E3", 0.3, +1), pick=("D4-E4", 0.5, -1), drop=("A2-B2", 0.4, -1), riders=3, traffic=10, time="2:46"),
    dict(kind="ride2", spawn=("C2-C3", 0.3, -1), pick=("B1-C1", 0.5, -1), drop=("A2-A3", 0.5, +1),
         pick2=("B3-C3", 0.5, +1), drop2=("D2-E2", 0.5, +1), riders=2, traffic=10, time="4:25"),
    dict(kind="drive", spawn=("A3-A4", 0.3, -1), goal=("E1-E2", 0.5, +1), traffic=8, time="1:50",
         cones=[(("B2-C2", 0.5, +1), 6), (("D2-E2", 0.4, +1), 6)]),
    dict(kind="ride", spawn=("D3-D4", 0.3, -1), pick=("C4-D4", 0.5, -1), drop=("B1-B2", 0.5, -1), riders=2, traffic=12, time="2:47",
         cones=[(("C2-C3", 0.5, -1), 6)]),
    dict(kind="ride2", spawn=("B2-B3", 0.3, +1), pick=("B3-C3", 0.5, +1), drop=("D1-E1", 0.5, +1),
         pick2=("E2-E3", 0.5, +1), drop2=("A4-B4", 0.5, -1), riders=3, traffic=12, time="4:27"),
    dict(kind="drive", spawn=("Depot-A2", 0.4, +1), goal=("E3-Harbour", 0.7, +1), traffic=14, time="1:31",
         cones=[(("B2-C2", 0.3, +1), 8), (("C2-D2", 0.6, +1), 8), (("D2-E2", 0.5, +1), 8)]),
    dict(kind="ride", spawn=("E3-E4", 0.5, -1), pick=("D2-D3", 0.5, -1), drop=("A1-B1", 0.5, -1), riders=3, traffic=14, time="1:54",
         cones=[(("C1-D1", 0.5, -1), 8)]),
    dict(kind="ride2", spawn=("C3-C4", 0.3, -1), pick=("C1-C2", 0.5, -1), drop=("E1-E2", 0.5, +1),
         pick2=("D3-E3", 0.5, -1), drop2=("A3-A4", 0.5, +1), riders=3, traffic=16, time="3:32",
         cones=[(("B3-C3", 0.5, -1), 8)]),
    dict(kind="ride2", spawn=("Depot-A2", 0.5, +1), pick=("A2-A3", 0.5, +1), drop=("D4-E4", 0.5, +1),
         pick2=("E1-E2", 0.4, -1), drop2=("E3-Harbour", 0.6, +1), riders=3, traffic=18, time="4:15",
         cones=[(("C2-C3", 0.4, +1), 8), (("B1-C1", 0.5, +1), 8)]),
]

# --- day: the parking lot, bays getting tighter level by level.
DAY_LOT = [
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["F6", "F2"], style="forward", time="1:55"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["F9", "T7"], style="forward", time="1:47"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["T3", "T13"], style="forward", time="2:03"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["R5", "R10"], style="reverse", time="1:45"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["R2", "R8"], style="reverse", time="1:45"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["R11", "T10"], style="reverse", time="1:46"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["P2", "P6"], style="parallel", parked=["P1", "P3", "P5", "P7"], time="1:52"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["P4", "P7"], style="parallel", parked=["P3", "P5", "P6", "P8"], time="1:49"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["P5", "P2"], style="parallel", parked=["P1", "P3", "P4", "P6"], time="1:29"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["A3", "A8"], style="angled", time="1:38"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["A6", "A1"], style="angled", parked=["A5", "A7", "A2"], time="1:35"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["A10", "A4"], style="angled", parked=["A9", "A11", "A3", "A5"], time="1:29"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["C1", "C3"], style="cones", cone_lanes=["C1", "C3"], time="1:38"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["C2", "C4"], style="cones", cone_lanes=["C2", "C4"], time="1:35"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["C4", "C1"], style="cones", cone_lanes=["C4", "C1"], parked=["C2", "C3"], time="1:36"),
]

# --- night: other streets and other bays, under the street lights.
NIGHT_CITY = [
    dict(kind="drive", spawn=("D2-D3", 0.3, -1), goal=("B1-C1", 0.5, -1), traffic=2, time="1:00"),
    dict(kind="drive", spawn=("E3-E4", 0.3, -1), goal=("B2-B3", 0.5, -1), traffic=4, time="1:19"),
    dict(kind="drive", spawn=("A4-B4", 0.3, +1), goal=("E1-E2", 0.4, -1), traffic=6, time="2:02"),
    dict(kind="ride", spawn=("B1-B2", 0.3, +1), pick=("B2-C2", 0.6, +1), drop=("C3-C4", 0.6, +1), riders=2, traffic=6, time="1:50"),
    dict(kind="ride", spawn=("D4-E4", 0.5, -1), pick=("D3-D4", 0.4, -1), drop=("A2-A3", 0.4, -1), riders=2, traffic=8, time="2:25"),
    dict(kind="ride", spawn=("A1-B1", 0.3, +1), pick=("C1-C2", 0.6, +1), drop=("E2-E3", 0.6, +1), riders=3, traffic=8, time="2:16"),
    dict(kind="ride", spawn=("C3-D3", 0.3, +1), pick=("E3-Harbour", 0.5, +1), drop=("B3-B4", 0.5, +1), riders=3, traffic=10, time="2:49"),
    dict(kind="ride2", spawn=("B2-B3", 0.5, -1), pick=("C2-D2", 0.4, +1), drop=("E1-E2", 0.6, -1),
         pick2=("C1-D1", 0.5, -1), drop2=("A3-B3", 0.5, +1), riders=2, traffic=10, time="4:35"),
    dict(kind="drive", spawn=("E1-E2", 0.3, +1), goal=("Depot-A2", 0.3, -1), traffic=8, time="1:28",
         cones=[(("C2-D2", 0.5, -1), 6), (("A2-B2", 0.5, -1), 6)]),
    dict(kind="ride", spawn=("C1-C2", 0.3, +1), pick=("D3-E3", 0.5, +1), drop=("A3-A4", 0.6, +1), riders=2, traffic=12, time="3:26",
         cones=[(("B3-C3", 0.5, -1), 6)]),
    dict(kind="ride2", spawn=("D1-D2", 0.5, +1), pick=("D2-D3", 0.5, +1), drop=("A1-A2", 0.5, +1),
         pick2=("B2-C2", 0.5, +1), drop2=("E3-E4", 0.5, +1), riders=3, traffic=12, time="4:39",
         cones=[(("C2-C3", 0.5, +1), 8)]),
    dict(kind="drive", spawn=("E3-Harbour", 0.6, -1), goal=("Depot-A2", 0.5, -1), traffic=14, time="1:39",
         cones=[(("D2-E2", 0.5, -1), 8), (("B2-C2", 0.5, -1), 8)]),
    dict(kind="ride", spawn=("A2-A3", 0.3, +1), pick=("A3-B3", 0.5, +1), drop=("E1-E2", 0.5, +1), riders=3, traffic=14, time="2:16",
         cones=[(("C3-D3", 0.5, +1), 8)]),
    dict(kind="ride2", spawn=("C1-D1", 0.3, +1), pick=("D1-D2", 0.5, +1), drop=("B3-B4", 0.5, -1),
         pick2=("A2-B2", 0.5, +1), drop2=("D4-E4", 0.5, +1), riders=3, traffic=16, time="4:45",
         cones=[(("C2-D2", 0.5, +1), 8)]),
    dict(kind="ride2", spawn=("E3-Harbour", 0.4, -1), pick=("E2-E3", 0.5, -1), drop=("A1-A2", 0.5, +1),
         pick2=("B1-B2", 0.5, +1), drop2=("C3-C4", 0.6, +1), riders=3, traffic=18, time="4:27",
         cones=[(("B2-C2", 0.5, +1), 8), (("D3-E3", 0.5, -1), 8)]),
]

NIGHT_LOT = [
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["F4", "F11"], style="forward", time="1:59"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["T8", "F1"], style="forward", time="2:15"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["T11", "T2"], style="forward", time="1:52"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["R7", "R3"], style="reverse", time="1:43"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["R12", "R6"], style="reverse", time="1:37"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["R1", "T8"], style="reverse", time="1:52"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["P3", "P7"], style="parallel", parked=["P2", "P4", "P6", "P8"], time="1:53"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["P6", "P1"], style="parallel", parked=["P5", "P7", "P2", "P3"], time="1:46"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["P8", "P4"], style="parallel", parked=["P7", "P3", "P5", "P1"], time="1:26"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["A2", "A9"], style="angled", time="1:41"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["A7", "A3"], style="angled", parked=["A6", "A8", "A4"], time="1:33"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["A11", "A5"], style="angled", parked=["A10", "A4", "A6", "A1"], time="1:28"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["C3", "C2"], style="cones", cone_lanes=["C3", "C2"], time="1:46"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["C1", "C4"], style="cones", cone_lanes=["C1", "C4"], parked=["C2"], time="1:36"),
    dict(kind="park", spawn=("Gate-GateJoin", 0.2, +1), bays=["C2", "C3"], style="cones", cone_lanes=["C2", "C3"], parked=["C1", "C4"], time="1:35"),
]

DAY = DAY_CITY + DAY_LOT
NIGHT = NIGHT_CITY + NIGHT_LOT
