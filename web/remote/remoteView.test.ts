import { describe, expect, it } from "vitest";
import type { Slide } from "../sync/liveState";
import type { SyncStatus } from "../sync/syncClient";
import { sampleItem } from "./testing/sampleItem";
import {
  canStep,
  connectionIndicator,
  offersServerChange,
  isOnAir,
  headerName,
  itemTitle,
  liveSlidePosition,
  liveSongKey,
  remoteBanner,
  excerptOrDash,
  slideHeading,
  timerToggle,
  withdrawLabel,
} from "./remoteView";

const slide = { id: "s1" } as Slide;
const item = sampleItem;

describe("isOnAir", () => {
  it.each([
    { program: slide, blackout: false, expected: true, note: "program shown" },
    { program: slide, blackout: true, expected: false, note: "blackout hides a program" },
    { program: null, blackout: false, expected: false, note: "nothing on the program" },
    { program: null, blackout: true, expected: false, note: "blackout alone" },
  ])("$note", ({ program, blackout, expected }) => {
    expect(isOnAir({ program, blackout })).toBe(expected);
  });
});

describe("liveSlidePosition", () => {
  it.each([
    { index: 0, item, expected: 0, note: "first slide" },
    { index: 2, item, expected: 2, note: "zero-based: index 2 is the third slide" },
    { index: -1, item, expected: undefined, note: "after a clear the list stays, none is live" },
    { index: 3, item, expected: undefined, note: "index past the list" },
    { index: 0, item: null, expected: undefined, note: "no item" },
  ])("$note", ({ index, item, expected }) => {
    expect(liveSlidePosition({ index, item })).toBe(expected);
  });
});

describe("liveSongKey", () => {
  const chorded = (chord: string) =>
    ({ ...slide, text: { lines: ["a"], chords: [{ line: 0, at: 0, chord }] } }) as Slide;
  const plain = { ...slide, text: { lines: ["a"] } } as Slide;
  it.each([
    { note: "no chords, no key", item: item, program: plain, expected: undefined },
    {
      note: "the file's key",
      item: { ...item, music: { key: "G" } },
      program: plain,
      expected: "G",
    },
    {
      note: "moved, under a capo",
      item: { ...item, music: { key: "G", transpose: 2, capo: 2 } },
      program: plain,
      expected: "A (+2) · capo 2 : G",
    },
    { note: "the first chord's key", item, program: chorded("Em7"), expected: "Em" },
    { note: "chords that name none", item, program: chorded("N.C."), expected: "—" },
  ])("$note", ({ item, program, expected }) => {
    expect(liveSongKey({ item, program })).toBe(expected);
  });
});

describe("connection", () => {
  it.each<{
    status: SyncStatus;
    control: boolean;
    icon: string;
    tone: string;
    banner: string | null;
    steps: boolean;
  }>([
    { status: "online", control: true, icon: "wifi", tone: "green", banner: null, steps: true },
    {
      status: "online",
      control: false,
      icon: "wifi",
      tone: "amber",
      banner: "noControl",
      steps: false,
    },
    // Without the relay a control room of the same browser may still hear the taps.
    {
      status: "connecting",
      control: false,
      icon: "wifi-off",
      tone: "red",
      banner: null,
      steps: true,
    },
    { status: "local", control: true, icon: "wifi-off", tone: "red", banner: null, steps: true },
    {
      status: "denied",
      control: false,
      icon: "wifi-off",
      tone: "red",
      banner: "denied",
      steps: true,
    },
  ])("$status with control $control", ({ status, control, icon, tone, banner, steps }) => {
    expect(connectionIndicator(status, control)).toEqual({ icon, tone });
    expect(remoteBanner(status, control)).toBe(banner);
    expect(canStep(status, control)).toBe(steps);
  });

  it("offers another server once the relay has been out of reach for 10 s", () => {
    expect(offersServerChange(null, 50_000)).toBe(false);
    expect(offersServerChange(40_001, 50_000)).toBe(false);
    expect(offersServerChange(40_000, 50_000)).toBe(true);
  });
});

describe("texts", () => {
  it("names the live item or says there is none", () => {
    expect(itemTitle({ item })).toBe("Grâce infinie");
    expect(itemTitle({ item: null })).toBe("Aucun élément en direct");
  });

  it("heads the remote with the current plan's name, or the app's before a room sends one", () => {
    expect(headerName({ plan: "Mariage Dupont" })).toBe("Mariage Dupont");
    expect(headerName({})).toBe("TaveluneLive");
  });

  it("numbers slides from 1 and shows a dash for an empty excerpt", () => {
    expect(slideHeading(0, "Couplet 1")).toBe("1. Couplet 1");
    expect(excerptOrDash("")).toBe("—");
    expect(excerptOrDash("Une ligne")).toBe("Une ligne");
  });

  it("quotes the message to withdraw", () => {
    expect(withdrawLabel("Plus fort")).toBe("Retirer « Plus fort »");
  });

  it("pauses a running timer and starts any other", () => {
    expect(timerToggle(true)).toEqual({ label: "Pause", action: "stop" });
    expect(timerToggle(false)).toEqual({ label: "Démarrer", action: "start" });
  });
});
