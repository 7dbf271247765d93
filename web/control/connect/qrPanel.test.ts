import { describe, expect, it } from "vitest";
import { qrPanel } from "./qrPanel";

const A = "http://192.168.1.23:8080/remote";
const B = "http://192.168.1.23:8080/output/stage";

describe("qrPanel", () => {
  it.each([
    {
      note: "addresses loading",
      view: { addressesLoaded: false, link: null, imageLink: null, failedLink: null },
      shows: "loading",
    },
    {
      note: "no address",
      view: { addressesLoaded: true, link: null, imageLink: null, failedLink: null },
      shows: "unreachable",
    },
    {
      note: "first image being made",
      view: { addressesLoaded: true, link: A, imageLink: null, failedLink: null },
      shows: "loading",
    },
    {
      note: "the link's own image",
      view: { addressesLoaded: true, link: A, imageLink: A, failedLink: null },
      shows: "image",
    },
    {
      note: "a new link: not the old image",
      view: { addressesLoaded: true, link: B, imageLink: A, failedLink: null },
      shows: "loading",
    },
    {
      note: "a new link whose encoding failed: the old image stays",
      view: { addressesLoaded: true, link: B, imageLink: A, failedLink: B },
      shows: "image",
    },
    {
      note: "the first encoding failed",
      view: { addressesLoaded: true, link: A, imageLink: null, failedLink: A },
      shows: "unreachable",
    },
    {
      note: "an older failure does not count",
      view: { addressesLoaded: true, link: B, imageLink: A, failedLink: A },
      shows: "loading",
    },
  ] as const)("$note", ({ view, shows }) => expect(qrPanel(view)).toBe(shows));
});
