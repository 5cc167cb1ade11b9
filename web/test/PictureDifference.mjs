// How far two screenshots of the same frame lie apart, pixel by pixel.

import {readFileSync} from 'node:fs';
import {PNG} from 'pngjs';

/// A pixel whose red, green or blue differs by more than this counts as different: smaller
/// differences are rounding, filtering and text rasterising, not a wrong picture.
export const PIXEL_TOLERANCE = 48;

/// {differing: fraction of pixels that differ, meanError: mean absolute channel difference 0–255}.
/// Pictures of different sizes differ everywhere.
export function compareImages(pathA, pathB) {
  const a = PNG.sync.read(readFileSync(pathA));
  const b = PNG.sync.read(readFileSync(pathB));
  if (a.width !== b.width || a.height !== b.height) return {differing: 1, meanError: 255};
  let differing = 0;
  let total = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let channel = 0; channel < 3; channel++) {
      const error = Math.abs(a.data[i + channel] - b.data[i + channel]);
      total += error;
      worst = Math.max(worst, error);
    }
    if (worst > PIXEL_TOLERANCE) differing++;
  }
  const pixels = a.width * a.height;
  return {differing: differing / pixels, meanError: total / (pixels * 3)};
}
