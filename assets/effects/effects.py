"""Particle emitters of the battle. All are one-shot bursts: emission stops after `duration`.

Textures are in Resources/effect/ next to the files. Sizes are diameters in points before the game's
own scaling (a bug's death effect is drawn at twice the bug's scale, the bomb at twice the robot's).
"""


def _burst(**keys):
    base = {
        "maxParticles": 20,
        "duration": 0.1,
        "life": 0.5,
        "lifeVariance": 0.1,
        "angle": 90.0,
        "angleVariance": 180.0,
        "speed": 120.0,
        "speedVariance": 40.0,
        "gravityX": 0.0,
        "gravityY": 0.0,
        "startSize": 20.0,
        "startSizeVariance": 6.0,
        "endSize": 6.0,
        "endSizeVariance": 2.0,
        "startColor": [1.0, 1.0, 1.0, 1.0],
        "startColorVariance": [0.0, 0.0, 0.0, 0.0],
        "endColor": [1.0, 1.0, 1.0, 0.0],
        "endColorVariance": [0.0, 0.0, 0.0, 0.0],
        "blend": "alpha",
        "positionType": "free",
    }
    base.update(keys)
    base.setdefault("emissionRate", base["maxParticles"] / base["duration"])
    return base


EFFECTS = {
    # goo drops and a star of the squashed bug
    "effect/zerb_dead.plist": _burst(
        texture="zerb_dead.png", maxParticles=14, duration=0.08, life=0.45, speed=140.0, speedVariance=50.0,
        gravityY=-240.0, startSize=34.0, startSizeVariance=10.0, endSize=10.0, startSpin=0.0, startSpinVariance=180.0,
        endSpin=0.0, endSpinVariance=360.0, startColor=[0.93, 0.98, 0.7, 1.0], startColorVariance=[0.05, 0.02, 0.1, 0.0],
        endColor=[0.75, 0.85, 0.4, 0.0],
    ),
    # stone chips flying off a broken rock
    "effect/rock_brake.plist": _burst(
        texture="chip.png", maxParticles=16, duration=0.06, life=0.55, lifeVariance=0.15, speed=190.0, speedVariance=70.0,
        gravityY=-520.0, startSize=26.0, startSizeVariance=8.0, endSize=12.0, startSpin=0.0, startSpinVariance=180.0,
        endSpin=360.0, endSpinVariance=360.0, startColor=[0.86, 0.8, 0.72, 1.0], startColorVariance=[0.06, 0.06, 0.06, 0.0],
        endColor=[0.7, 0.64, 0.56, 0.0],
    ),
    # the robot breaks: hot sparks, black smoke, flying bolts
    "effect/robo_brake_1.plist": _burst(
        texture="spark.png", maxParticles=36, duration=0.15, life=0.6, lifeVariance=0.2, speed=260.0, speedVariance=90.0,
        gravityY=-300.0, startSize=30.0, startSizeVariance=10.0, endSize=4.0, startColor=[1.0, 0.85, 0.35, 1.0],
        endColor=[1.0, 0.35, 0.1, 0.0], blend="additive",
    ),
    "effect/robo_brake_2.plist": _burst(
        texture="puff.png", maxParticles=18, duration=0.3, life=1.2, lifeVariance=0.3, angleVariance=60.0, speed=60.0,
        speedVariance=30.0, gravityY=40.0, sourceVarianceX=20.0, sourceVarianceY=10.0, startSize=40.0, startSizeVariance=12.0,
        endSize=90.0, endSizeVariance=20.0, startColor=[0.35, 0.33, 0.38, 0.85], endColor=[0.55, 0.55, 0.6, 0.0],
    ),
    "effect/robo_brake_3.plist": _burst(
        texture="chip.png", maxParticles=14, duration=0.08, life=0.8, speed=220.0, speedVariance=80.0, gravityY=-600.0,
        startSize=20.0, startSizeVariance=6.0, endSize=14.0, startSpin=0.0, startSpinVariance=180.0, endSpin=720.0,
        startColor=[0.85, 0.9, 1.0, 1.0], endColor=[0.6, 0.7, 0.85, 0.0],
    ),
    # golden sparkles (coins; also the level-up, which the game lets emit for 1.5 s)
    "effect/coinget.plist": _burst(
        texture="star.png", maxParticles=40, duration=0.25, emissionRate=60.0, life=0.6, lifeVariance=0.15, angleVariance=70.0,
        speed=140.0, speedVariance=50.0, gravityY=-120.0, startSize=22.0, startSizeVariance=8.0, endSize=6.0,
        startSpin=0.0, startSpinVariance=90.0, endSpin=180.0, startColor=[1.0, 0.88, 0.3, 1.0],
        startColorVariance=[0.0, 0.08, 0.1, 0.0], endColor=[1.0, 0.7, 0.2, 0.0], blend="additive",
    ),
    # health: pink hearts of light rising
    "effect/itemget_2.plist": _burst(
        texture="spark.png", maxParticles=18, duration=0.2, life=0.7, angleVariance=40.0, speed=110.0, speedVariance=40.0,
        gravityY=60.0, sourceVarianceX=14.0, startSize=26.0, startSizeVariance=8.0, endSize=8.0,
        startColor=[1.0, 0.45, 0.6, 1.0], endColor=[1.0, 0.7, 0.8, 0.0], blend="additive",
    ),
    # mana: cyan sparks spiralling up
    "effect/itemget_3.plist": _burst(
        texture="spark.png", maxParticles=18, duration=0.2, life=0.7, angleVariance=40.0, speed=110.0, speedVariance=40.0,
        gravityY=60.0, tangentialAccel=120.0, sourceVarianceX=14.0, startSize=26.0, startSizeVariance=8.0, endSize=8.0,
        startColor=[0.4, 0.85, 1.0, 1.0], endColor=[0.6, 0.95, 1.0, 0.0], blend="additive",
    ),
    # bomb picked up: an orange pop
    "effect/itemget_5.plist": _burst(
        texture="star.png", maxParticles=16, duration=0.1, life=0.5, speed=150.0, speedVariance=40.0, startSize=24.0,
        startSizeVariance=6.0, endSize=6.0, startColor=[1.0, 0.6, 0.2, 1.0], endColor=[1.0, 0.3, 0.1, 0.0], blend="additive",
    ),
    # the bomb blast: a fireball of puffs
    "effect/bomb_effe.plist": _burst(
        texture="puff.png", maxParticles=48, duration=0.12, life=0.55, lifeVariance=0.15, speed=240.0, speedVariance=110.0,
        radialAccel=-120.0, startSize=90.0, startSizeVariance=30.0, endSize=30.0, endSizeVariance=10.0,
        startColor=[1.0, 0.85, 0.3, 1.0], startColorVariance=[0.0, 0.1, 0.1, 0.0], endColor=[0.9, 0.25, 0.1, 0.0],
        blend="additive",
    ),
    # the blast ring: one ring that grows to 572 across in 0.5 s; drawn at twice the robot's 0.7 that is
    # 800 across, the 400-point radius within which the bomb crushes bugs
    "effect/bomb_circle.plist": _burst(
        texture="ring.png", maxParticles=1, duration=0.02, emissionRate=100.0, life=0.5, lifeVariance=0.0, angleVariance=0.0,
        speed=0.0, speedVariance=0.0, startSize=40.0, startSizeVariance=0.0, endSize=572.0, endSizeVariance=0.0,
        startColor=[1.0, 0.95, 0.7, 1.0], endColor=[1.0, 0.6, 0.2, 0.25], blend="additive",
    ),
}
