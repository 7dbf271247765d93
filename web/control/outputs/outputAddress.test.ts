import { afterEach, describe, expect, it, vi } from "vitest";
import { saveRoom } from "../../sync/page/rooms";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { outputAddress } from "./outputAddress";

afterEach(() => vi.unstubAllGlobals());

describe("outputAddress", () => {
  it("joins the base, or the page's server base, and the page's path", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    expect(outputAddress("stage")).toBe("http://192.168.1.23:8080/output/stage");
    expect(outputAddress("lower-third", "http://10.0.0.5:8080")).toBe(
      "http://10.0.0.5:8080/output/lower-third",
    );
    expect(outputAddress("remote", "http://[fd00::2]:8080")).toBe("http://[fd00::2]:8080/remote");
  });

  it("is the relay on the loopback address inside the desktop host", () => {
    fakeBrowser("tavelune://localhost/index.html");
    vi.stubGlobal("__TAVELUNE_HOST__", { invoke: async () => null });
    expect(outputAddress("main")).toBe("http://127.0.0.1:8080/output/main");
  });

  it("in a cloud room is the room link with the view key, or the remote key for the remote", () => {
    fakeBrowser("https://cloud.example/r/room12345678/#k=c_control", { cloud: true });
    saveRoom("room12345678", "Église", {
      control: "c_control",
      remote: "r_remote",
      view: "v_view",
    });
    expect(outputAddress("main", "http://192.168.1.23:8080")).toBe(
      "https://cloud.example/r/room12345678/output/main#k=v_view",
    );
    expect(outputAddress("remote")).toBe("https://cloud.example/r/room12345678/remote#k=r_remote");
  });
});
