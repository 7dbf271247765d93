import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { connectLink } from "./connectLink";
import {
  CLOUD_FOLLOW_NOTE,
  cloudConnectWording,
  connectWording,
  localConnectWording,
  targetNote,
} from "./connectWording";

afterEach(() => vi.unstubAllGlobals());

describe("connectLink", () => {
  it("is the remote or the stage display on the chosen address, and nothing without one", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    const addresses = ["http://192.168.1.23:8080", "http://[fd00::2]:8080"];
    expect(connectLink(addresses, 0, "remote")).toBe("http://192.168.1.23:8080/remote");
    expect(connectLink(addresses, 1, "remote")).toBe("http://[fd00::2]:8080/remote");
    expect(connectLink(addresses, 1, "stage")).toBe("http://[fd00::2]:8080/output/stage");
    expect(connectLink(addresses, 0, "follow")).toBe("http://192.168.1.23:8080/follow");
    expect(connectLink(null, 0, "remote")).toBeNull();
    expect(connectLink([], 0, "stage")).toBeNull();
  });
});

describe("in a cloud room", () => {
  it("links the remote and the stage display with their keys, from any network", () => {
    const { local } = fakeBrowser("https://cloud.example/r/room12345678/#k=c_control", {
      cloud: true,
    });
    local.setItem(
      "tavelunelive.rooms",
      JSON.stringify([
        { id: "room12345678", name: "", keys: { remote: "r_remote", view: "v_view" }, savedAt: 1 },
      ]),
    );
    const origin = ["https://cloud.example"];
    expect(connectLink(origin, 0, "remote")).toBe(
      "https://cloud.example/r/room12345678/remote#k=r_remote",
    );
    expect(connectLink(origin, 0, "stage")).toBe(
      "https://cloud.example/r/room12345678/output/stage#k=v_view",
    );
    // The follow page only reads the words: the view key, never the remote's.
    expect(connectLink(origin, 0, "follow")).toBe(
      "https://cloud.example/r/room12345678/follow#k=v_view",
    );
    expect(connectWording()).toBe(cloudConnectWording);
    expect(targetNote(cloudConnectWording, "follow")).toBe(CLOUD_FOLLOW_NOTE);
    expect(targetNote(cloudConnectWording, "remote")).toBe(cloudConnectWording.note);
    expect(targetNote(localConnectWording, "follow")).toBe(localConnectWording.note);
    fakeBrowser("http://192.168.1.23:8080/");
    expect(connectWording()).toBe(localConnectWording);
  });
});
