import { describe, expect, it } from "vitest";
import shared from "../../testdata/command-cases.json";
import { parseCommand } from "./commands";

// The relay's tests read the same table, so both sides read every command alike.
type Case = { input: unknown; expected: object | null; note: string };
const cases: Case[] = shared.cases;

describe("parseCommand", () => {
  it.each(cases)("$note: $input", ({ input, expected }) => {
    expect(parseCommand(input)).toEqual(expected ?? undefined);
  });
});
