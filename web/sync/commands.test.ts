import { describe, expect, it } from "vitest";
import { parseCommand } from "./commands";

describe("parseCommand", () => {
  it.each([
    { input: { type: "next" }, expected: { type: "next" } },
    {
      input: { type: "prev", extra: 1 },
      expected: { type: "prev" },
      note: "unknown fields dropped",
    },
    { input: { type: "clear" }, expected: { type: "clear" } },
    { input: { type: "goto", index: 3 }, expected: { type: "goto", index: 3 } },
    { input: { type: "goto", index: "3" }, expected: undefined, note: "index as text" },
    { input: { type: "goto", index: 1.5 }, expected: undefined },
    { input: { type: "goto" }, expected: undefined },
    { input: { type: "blackout" }, expected: { type: "blackout" }, note: "toggle" },
    { input: { type: "blackout", on: false }, expected: { type: "blackout", on: false } },
    { input: { type: "logo", on: "yes" }, expected: undefined },
    { input: { type: "logo", on: null }, expected: { type: "logo" } },
    { input: { type: "dualLook", on: true }, expected: { type: "dualLook", on: true } },
    {
      input: { type: "stageMessage", message: "" },
      expected: { type: "stageMessage", message: "" },
    },
    { input: { type: "stageMessage", message: 42 }, expected: undefined },
    { input: { type: "timer", action: "reset" }, expected: { type: "timer", action: "reset" } },
    { input: { type: "timer", action: "pause" }, expected: undefined },
    {
      input: { type: "bible", reference: "Jean 3:16" },
      expected: { type: "bible", reference: "Jean 3:16" },
    },
    {
      input: { type: "bible", reference: "Jean 3:16", version: "LSG" },
      expected: { type: "bible", reference: "Jean 3:16", version: "LSG" },
    },
    { input: { type: "bible", reference: "Jean 3:16", version: 1910 }, expected: undefined },
    { input: { type: "bible" }, expected: undefined },
    { input: { type: "shutdown" }, expected: undefined, note: "unknown type" },
    { input: null, expected: undefined },
    { input: ["next"], expected: undefined },
    { input: "next", expected: undefined },
  ])("$input → $expected", ({ input, expected }) => {
    expect(parseCommand(input)).toEqual(expected);
  });
});
