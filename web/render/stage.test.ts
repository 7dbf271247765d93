import { describe, expect, it } from "vitest";
import { fitStage } from "./stage";

describe("fitStage", () => {
  it.each([
    { w: 1920, h: 1080, scale: 1, x: 0, y: 0 },
    { w: 1280, h: 720, scale: 0.6667, x: 0, y: 0 },
    { w: 1000, h: 1000, scale: 0.520833, x: 0, y: 218.75 },
    { w: 1920, h: 1200, scale: 1, x: 0, y: 60 },
    { w: 2560, h: 1080, scale: 1, x: 320, y: 0 },
  ])("$w × $h → scale $scale at ($x, $y)", ({ w, h, scale, x, y }) => {
    const fit = fitStage(w, h);
    expect(fit.scale).toBeCloseTo(scale, 4);
    expect(fit.x).toBeCloseTo(x, 6);
    expect(fit.y).toBeCloseTo(y, 6);
  });
});
