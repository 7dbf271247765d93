import { describe, expect, it } from "vitest";
import {
  controlRoomPath,
  creationError,
  nameForNewRoom,
  roomLabel,
  roomsToShow,
} from "./cloudHome";

describe("cloud home", () => {
  it("lists only the rooms this browser holds a control key for, in their order", () => {
    const rooms = [
      { id: "aaaaaaaaaaaa", name: "A", keys: { control: "c_a" }, savedAt: 3 },
      { id: "bbbbbbbbbbbb", name: "B", keys: { view: "v_b" }, savedAt: 2 },
      { id: "cccccccccccc", name: "", keys: { remote: "r_c", control: "c_c" }, savedAt: 1 },
      { id: "dddddddddddd", name: "D", keys: { control: "" }, savedAt: 0 },
    ];
    expect(roomsToShow(rooms).map((r) => r.id)).toEqual(["aaaaaaaaaaaa", "cccccccccccc"]);
  });

  it.each([
    ["", "Mon église"],
    ["   ", "Mon église"],
    ["  Église de la Grâce ", "Église de la Grâce"],
  ])("names a room typed as %j %j", (typed, name) => expect(nameForNewRoom(typed)).toBe(name));

  it("opens the control room with the key in the fragment", () => {
    expect(controlRoomPath("abcdefghij12", "c_key")).toBe("/r/abcdefghij12/#k=c_key");
  });

  it("labels unnamed rooms and reports failures by their message", () => {
    expect(roomLabel({ name: "" })).toBe("Espace");
    expect(roomLabel({ name: "Culte" })).toBe("Culte");
    expect(creationError(new Error("Création impossible (500)."))).toBe(
      "Création impossible (500).",
    );
    expect(creationError(new TypeError("Failed to fetch"))).toBe("Failed to fetch");
  });
});
