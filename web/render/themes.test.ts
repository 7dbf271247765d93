import { describe, expect, it } from "vitest";
import { stillThemeBackground, themeById, themes } from "./themes";

describe("themes", () => {
  it("lists the seven themes in order", () => {
    expect(themes.map((t) => `${t.id}:${t.name}`)).toEqual([
      "aurora:Aurore",
      "nebula:Nébuleuse",
      "dawn:Aube",
      "ocean:Océan",
      "ember:Braise",
      "midnight:Minuit",
      "forest:Forêt",
    ]);
  });

  it("falls back to aurora for an unknown identifier", () => {
    expect(themeById("nope").id).toBe("aurora");
    expect(themeById("ember").base).toBe("#0f0606");
  });

  it("stacks the still variant's gradients over the vignette and the base", () => {
    expect(stillThemeBackground(themeById("ocean"))).toBe(
      "radial-gradient(ellipse 60% 80% at 15% 10%, #0ea5e999, transparent 70%), " +
        "radial-gradient(ellipse 55% 70% at 85% 70%, #14b8a688, transparent 70%), " +
        "radial-gradient(ellipse 45% 60% at 45% 95%, #1d4ed877, transparent 70%), " +
        "radial-gradient(ellipse at center, transparent 30%, rgb(0 0 0 / 0.55) 100%), " +
        "#03101a",
    );
  });
});
