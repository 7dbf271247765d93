import { describe, expect, it } from "vitest";
import { stageDisplayLink, type StageLinkContext } from "./stageLink";

describe("stageDisplayLink", () => {
  it.each<{ context: StageLinkContext; expected: string; note: string }>([
    { context: { search: "" }, expected: "/output/stage", note: "local network" },
    {
      context: { search: "?server=http%3A%2F%2F192.168.1.20%3A8080" },
      expected: "/output/stage?server=http%3A%2F%2F192.168.1.20%3A8080",
      note: "the server parameter follows",
    },
    {
      context: { search: "?other=1" },
      expected: "/output/stage",
      note: "other parameters are not carried",
    },
    {
      context: {
        roomId: "abcdef123456",
        accessKey: "r_0123456789abcdefABCDEF-_0123456",
        search: "",
      },
      expected: "/r/abcdef123456/output/stage#k=r_0123456789abcdefABCDEF-_0123456",
      note: "cloud room: room path and the remote's key",
    },
    {
      context: { roomId: "abcdef123456", accessKey: "r_remote", viewKey: "v_view", search: "" },
      expected: "/r/abcdef123456/output/stage#k=v_view",
      note: "cloud room whose view key this browser holds: the read-only key",
    },
    {
      context: { roomId: "abcdef123456", search: "?server=http://x:1" },
      expected: "/r/abcdef123456/output/stage",
      note: "cloud room without a key: the stage page shows its denial",
    },
  ])("$note", ({ context, expected }) => {
    expect(stageDisplayLink(context)).toBe(expected);
  });
});
