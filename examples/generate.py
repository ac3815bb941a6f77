#!/usr/bin/env python3
"""Writes the bundled example station files and, given the built program, their expected outputs.

The example is one synthetic week, 2 to 8 March 2015, for one station at 23.5 N, 120.25 E and
31.6 m: 168 hourly surface records (hours 01 to 24, local time) and 14 soundings at 00 and 12
UTC. A cold front passes on the 5th: pressure rises, the air turns cool and dry, it rains in the
afternoon and the wind backs from south-west to north-east. A few values are missing or out of
range on purpose, so that every kind of code, a calm hour, a carried wind and a dropped level
show in the outputs (see docs/formats.md).

The numbers come from a fixed linear congruential generator, so every run writes the same bytes.
This script is a developer's tool: the build and the tests use only the files it wrote.

    python3 examples/generate.py                       # examples/surface.txt, upperair.txt
    python3 examples/generate.py build/korvadelin      # and examples/expected/*.out
"""

import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STATION = 46750
YEAR, MONTH, FIRST_DAY, DAYS = 2015, 3, 2, 7
ARGUMENTS = ["23.5", "120.25", "31.6"]  # lat, lon, ele as the README's commands give them
MISSING = -999.0  # the surface records' mark for a value not observed


class Rng:
    """A 64-bit linear congruential generator: the same sequence on every platform."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, low, high):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return low + (high - low) * ((self.state >> 11) / 2**53)


def interpolate(daily, day, hour):
    """Hourly value between daily values given for noon of each day."""
    x = day + (hour - 12) / 24
    i = max(0, min(len(daily) - 2, math.floor(x)))
    f = x - i
    return daily[i] * (1 - f) + daily[i + 1] * f


def relative_humidity(t, td):
    """Relative humidity in per cent from the Magnus formula."""
    e = lambda c: math.exp(17.62 * c / (243.12 + c))  # noqa: E731
    return max(1, min(100, round(100 * e(td) / e(t))))


# Daily values at noon, 2 to 8 March (one extra day so that the last evening interpolates).
SEA_LEVEL_PRESSURE = [1012.4, 1010.8, 1009.2, 1008.6, 1017.9, 1020.3, 1016.8, 1015.9]
MEAN_TEMPERATURE = [21.8, 22.6, 23.1, 19.4, 15.2, 15.9, 18.3, 19.0]
DEW_POINT_DEPRESSION = [4.5, 3.8, 3.2, 1.6, 6.5, 7.2, 5.1, 4.8]
WIND_DIRECTION = [205.0, 215.0, 220.0, 320.0, 40.0, 50.0, 70.0, 90.0]
CLOUD_COVER = [6.0, 7.0, 8.0, 10.0, 9.0, 4.0, 3.0, 5.0]


def surface_hour(rng, day, hour):
    """The 46 values of one hour; hour runs from 1 to 24 in local standard time."""
    diurnal = math.cos(2 * math.pi * (hour - 14) / 24)
    slp = interpolate(SEA_LEVEL_PRESSURE, day, hour)
    slp += 1.1 * math.cos(4 * math.pi * (hour - 10) / 24) + rng.uniform(-0.2, 0.2)
    t = interpolate(MEAN_TEMPERATURE, day, hour) + 3.6 * diurnal + rng.uniform(-0.3, 0.3)
    depression = interpolate(DEW_POINT_DEPRESSION, day, hour) * (1 + 0.5 * diurnal)
    td = t - max(0.4, depression + rng.uniform(-0.4, 0.4))
    speed = max(0.4, 2.8 + 1.6 * diurnal + rng.uniform(-0.9, 0.9))
    if day >= 4:
        speed += 2.2  # the north-easterly monsoon after the front
    direction = (interpolate(WIND_DIRECTION, day, hour) + rng.uniform(-25, 25)) % 360
    cloud = min(10.0, max(0.0, interpolate(CLOUD_COVER, day, hour) + rng.uniform(-1.5, 1.5)))
    rain = 0.0
    if day == 3 and 14 <= hour <= 21:
        rain = [1.5, 4.0, 11.5, 6.5, 3.0, 1.5, 0.5, 0.5][hour - 14]
    visibility = 6.0 - 0.3 * rain if rain else 12.0 + 6.0 * (1 - depression / 8) + rng.uniform(-2, 2)
    ceiling = 0.6 + 2.4 * (1 - cloud / 10) + rng.uniform(0.0, 0.4)

    v = [0.0] * 47  # v[1] to v[46]
    v[1] = slp - 3.7  # station pressure at 31.6 m
    v[2] = slp
    v[3] = t
    v[4] = t - (t - td) * 0.42  # wet bulb, close enough for an example
    v[5] = td
    v[6] = relative_humidity(t, td)
    v[7] = speed * 1.7  # gust, not used by the conversion
    v[8] = speed
    v[9] = direction
    v[10] = (direction + rng.uniform(-20, 20)) % 360  # gust direction, not used
    v[14] = rain
    v[15] = max(0.0, min(1.0, 1 - cloud / 10)) if 7 <= hour <= 17 else 0.0  # sunshine, not used
    v[16] = max(0.0, 2.9 * math.cos(2 * math.pi * (hour - 12.5) / 24) * (1 - cloud / 14))  # radiation
    v[18] = max(0.5, visibility)
    v[28] = ceiling
    v[29] = cloud
    return v


def damage_surface(hours):
    """The gaps and oddities of a real week of records, placed by (day, hour)."""
    hours[(0, 1)][9] = MISSING  # no direction yet to carry over: written as 999
    hours[(1, 4)][8] = 0.0  # a calm hour: speed carried from hour 3, direction 0
    hours[(1, 4)][9] = 0.0
    hours[(2, 13)][1] = MISSING  # station pressure missing
    hours[(3, 9)][8] = hours[(3, 9)][9] = MISSING  # anemometer down for two hours
    hours[(3, 10)][8] = hours[(3, 10)][9] = MISSING
    hours[(3, 16)][14] = 25.4  # a downpour beyond the hourly range: written as 0
    hours[(4, 7)][18] = MISSING  # visibility missing
    hours[(5, 16)][3] = hours[(5, 16)][4] = hours[(5, 16)][5] = MISSING  # thermometer fault
    hours[(5, 16)][6] = -999
    hours[(5, 20)][28] = 30.0  # ceiling beyond the valid range
    hours[(6, 2)][29] = MISSING  # cloud cover not observed at night


def surface_line(day, hour, v):
    date = f"{YEAR:4d}{MONTH:02d}{FIRST_DAY + day:02d}{hour:02d}"
    fields = [f"{round(x):7d}" if n == 6 else f"{x:7.1f}" for n, x in enumerate(v) if n >= 1]
    return f"{STATION:7d}{date}" + "".join(fields)


# Mandatory and regular levels of the soundings, hectopascals, above the surface level.
LEVELS = [1000, 975, 950, 925, 900, 850, 800, 750, 700, 650, 600, 550, 500, 450, 400, 300, 200, 100]


def sounding(rng, index):
    """The levels of sounding `index` (0 to 13, at 00 and 12 UTC from 2 March on)."""
    day, release = divmod(index, 2)
    local_hour = 8 + 12 * release  # 00 and 12 UTC are 08 and 20 local time
    p0 = interpolate(SEA_LEVEL_PRESSURE, day, local_hour) - 3.7 + rng.uniform(-0.3, 0.3)
    t0 = interpolate(MEAN_TEMPERATURE, day, local_hour) + rng.uniform(-1.0, 1.0)
    t0 -= 1.5 if release == 0 else 0.0
    after_front = index >= 7
    pressures = [p0] + [p for p in LEVELS if p < p0 - 5]
    # A significant level or two between the regular ones, as real soundings have.
    for p in (rng.uniform(880, 940), rng.uniform(610, 690)):
        pressures.append(round(p, 1))
    pressures.sort(reverse=True)

    levels, z, t_prev, p_prev = [], 32, t0, p0
    for p in pressures:
        # Height from the hypsometric equation with the layer's mean temperature.
        t_guess = t_prev
        for _ in range(3):
            t_mean = (t_prev + t_guess) / 2 + 273.15
            dz = 29.27 * t_mean * math.log(p_prev / p)
            t_guess = max(-75.0, t0 - 0.0065 * (z + dz - 32))
            if after_front and 900 < p < 960:
                t_guess += 3.0  # the inversion above the cold surface air
        z, t_prev, p_prev = z + dz, t_guess, p
        t = t_guess + rng.uniform(-0.3, 0.3)
        depression = 2.0 + 0.004 * (z - 32) + rng.uniform(0, 2)
        if index in (7, 8) and 650 >= p >= 600:
            depression += 14.0  # the dry slot behind the front: dew points below -35.0
        td = t - depression if p >= 400 else -99.9  # humidity is not reported that high
        speed = 3.0 + 0.0035 * (z - 32) + rng.uniform(-1, 1)
        low_dir = 210.0 if not after_front else 45.0
        direction = low_dir + (265.0 - low_dir) * min(1.0, (z - 32) / 3000) + rng.uniform(-10, 10)
        levels.append([p, round(z), t, td, round(direction) % 360 or 360, speed])
    return day, release * 12, levels


def damage_soundings(soundings):
    """Gaps of real soundings, placed by (sounding, level)."""
    soundings[2][2][0][5] = 0.0  # calm at the surface: speed 9990 and direction 999
    soundings[4][2][5][3] = -99.9  # dew point missing: the level is dropped
    soundings[6][2][3][4] = 999  # direction missing: written as 999
    soundings[9][2][0][3] = -99.9  # the surface dew point missing: the next level is the first
    soundings[11][2][7][5] = -99.9  # speed missing: 9990, and the direction becomes 999
    soundings[12][2][4][2] = -99.9  # temperature missing: 99999, the level stays


def upperair_line(day, hour, level):
    p, z, t, td, direction, speed = level
    date = f"{YEAR:4d}{MONTH:02d}{FIRST_DAY + day:02d}{hour:02d}"
    return f"{STATION:6d} {date}   {p:7.1f}{z:6d}{t:6.1f}{td:6.1f}{direction:4d}{speed:6.1f}"


def write_lines(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="ascii", newline="\n") as out:
        out.write("".join(line + "\n" for line in lines))


def write_inputs():
    rng = Rng(20150302)
    hours = {(d, h): surface_hour(rng, d, h) for d in range(DAYS) for h in range(1, 25)}
    damage_surface(hours)
    write_lines("surface.txt", [surface_line(d, h, v) for (d, h), v in hours.items()])

    soundings = [sounding(rng, i) for i in range(2 * DAYS)]
    damage_soundings(soundings)
    lines = [upperair_line(d, h, lv) for d, h, levels in soundings for lv in levels]
    write_lines("upperair.txt", lines)


def write_expected(program):
    """Runs the built program on the inputs, as the README's example does."""
    os.makedirs(os.path.join(HERE, "expected"), exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        sf, up = (os.path.join(scratch, n) for n in ("surface.out", "upperair.out"))
        subprocess.run([program, os.path.join(HERE, "surface.txt"),
                        os.path.join(HERE, "upperair.txt"), sf, up, *ARGUMENTS],
                       check=True, stdout=subprocess.DEVNULL)
        for path in (sf, up):
            with open(path, "rb") as src, \
                    open(os.path.join(HERE, "expected", os.path.basename(path)), "wb") as dst:
                dst.write(src.read())


if __name__ == "__main__":
    write_inputs()
    if len(sys.argv) > 1:
        write_expected(os.path.abspath(sys.argv[1]))
