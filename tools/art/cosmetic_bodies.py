# The bodies of the wardrobe: the islander's own parts in other ramps, with a few features added on top
# of the head. Each entry: (id, name, recolour map, extra rows over the head by view or None; without
# rows of its own a feature seen from the left is its right drawing turned about). PARTS
# gives, for some bodies, parts of their own: "overlay" rows painted over a recoloured part (its first
# row first), or "frames" that replace the part outright.

BODIES = [
 (64, "Shadow", "yormTsPBbRDd>2211231k1kk1", None),
 (65, "DemonBody", "yormTsPBbRDd>11kkrRmvvmvk", {
   "down": ["..kk........kk..", "..krk......krk..", "...kk......kk..."],
   "up": ["..kk........kk..", "..krk......krk..", "...kk......kk..."],
   "right": ["....kk....kk....", "....krk...krk...", ".....kk....kk..."],
   "left": ["....kk....kk....", "...kRk...krk....", "...kk....kk....."]}),
 (66, "Wolf", "yormTsPBbRDd>322143321311", {
   "down": ["...kk......kk...", "..k4k......k4k..", "..k3kk....kk3k.."],
   "up": ["...kk......kk...", "..k3k......k3k..", "..k3kk....kk3k.."],
   "right": ["......kk........", ".....k4k........", ".....k3kk......."]}),
 (67, "GreenSkin", "TsP>gGg", None),
 (68, "Ghost", "yormTsPBbRDd>w4434w4w4443", None),
 (69, "Fish", "yormTsPBbRDd>cBbnbBcorRbn", {
   "down": [".......kk.......", "......kook......", ".....koook......"],
   "up": [".......kk.......", "......kook......", ".....koook......"],
   "right": [".......kk.......", "......kook......", ".....koook......"],
   "left": [".......kk.......", "......kyok......", "......kyoRk....."]}),
 (70, "GoldenBody", "yormTsPBbRDd>wyotyoyowoot", None),
 (71, "Overalls", "BbRrDd>DdyoBb", None),
 (72, "Eyes", "yormTsPBbRDd>VvvvVpPVvwvv", None),
 (73, "Meat", "yormTsPBbRDd>RrmmrRmRrwmm", None),
 (74, "Blocky", "yormTsPBbRDd>gFFftTDtDgDd", None),
 (75, "Chef", "BbRrDd>w4Rr21", None),
 (76, "Kimono", "BbRrDd>Rrw4mm", None),
 (77, "Blacksmith", "BbRrDd>Dd21k1", None),
 (79, "Royal", "BbRrDd>VvyoVv", {
   "down": ["................", "....kykykyk.....", "....kyyyyyk....."],
   "up": ["................", "....kykykyk.....", "....kyyyyyk....."],
   "right": ["................", ".....kykykyk....", ".....kyyyyyk...."],
   "left": ["................", "....kwkykyk.....", "....kyyyyok....."]}),
 (80, "Crystal", "yormTsPBbRDd>wcBbBcwcBwBb", None),
 (81, "Zombie", "TsPBbRr>gGF21F2", None),
 (110, "Panda", "yormTsPBbRDd>ww43w441kw1k", {
   "down": ["..kk........kk..", ".k11k......k11k.", "..kk........kk.."],
   "up": ["..kk........kk..", ".k11k......k11k.", "..kk........kk.."],
   "right": ["....kk..........", "...k11k.........", "....kk.........."],
   "left": ["..........kk....", ".........k21k...", "..........kk...."]}),
 (111, "Suit", "BbRrDd>1kwR1k", None),
 (112, "Alien", "yormTsPBbRDd>UuufuUz32V21", {
   "down": ["....k......k....", "....zk....kz....", ".....k....k....."],
   "up": ["....k......k....", "....zk....kz....", ".....k....k....."],
   "right": ["......k.........", "......zk........", ".......k........"]}),
 (113, "Hoodie", "yormBbR>RRrmRrw", None),
 (114, "Frog", "yormTsPBbRDd>ggFfgGggFGFf", {
   "down": ["...kkk....kkk...", "..kwkGk..kGwkk..", "..kGGGk..kGGGk.."],
   "up": ["................", "...kkk....kkk...", "..kgggk..kgggk.."],
   "right": ["......kkk.......", ".....kGwkk......", ".....kGGGk......"],
   "left": [".......kkk......", "......kkwGk.....", "......kGGgk....."]}),
 (120, "Robot", "yormTsPBbRDd>432133R32R21", {
   "down": [".......kk.......", ".......kRk......", "........k......."],
   "up": [".......kk.......", ".......kRk......", "........k......."],
   "right": [".......kk.......", ".......kRk......", "........k......."]}),
]

GHOST_LEGS_DOWN = [
    ["....kwwwww4k....", ".....kw4w4k.....", "......k.k......."],
    ["....kwwwww4k....", "....kw4w4kk.....", ".....k.k........"],
    ["....kwwwww4k....", ".....kk4w4wk....", "........k.k....."],
]
GHOST_LEGS_RIGHT = [
    [".....kwww4k.....", "......kw4k......", ".......k........"],
    [".....kwww4k.....", ".....kw4kk......", "....kk..........."],
    [".....kwww4k.....", "......kk4wk.....", "..........kk...."],
]

# Drifting left, the wisp trails the other way, its lit side still on the left.
GHOST_LEGS_LEFT = [
    [".....kwww4k.....", "......kw4k......", "........k......."],
    [".....kwww4k.....", "......kkw4k.....", "..........kk...."],
    [".....kwww4k.....", ".....kw4kk......", "....kk.........."],
]

PARTS = {
    "Ghost": {"partLegsDown": {"frames": GHOST_LEGS_DOWN}, "partLegsRight": {"frames": GHOST_LEGS_RIGHT},
              "partLegsLeft": {"frames": GHOST_LEGS_LEFT}},
    "Eyes": {"partBodyDown": {"overlay": ["................", "....wk..kw......"]},
             "partHeadUp": {"overlay": ["", "", "", "", "", "", "....wk...kw....."]}},
    "Robot": {"partBodyDown": {"overlay": ["................", "......yRy......."]},
              "partBodyUp": {"overlay": ["................", ".....k2k2k......"]}},
    "Crystal": {"partBodyDown": {"overlay": ["................", ".....w..c......."]},
                "partHeadDown": {"overlay": ["", "", ".....w.........."]}},
}
