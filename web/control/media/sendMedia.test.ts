import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../shell/testing/fakeBrowser";
import { uploadRequest } from "./sendMedia";

afterEach(() => vi.unstubAllGlobals());

describe("uploadRequest", () => {
  it("goes to the local relay's /api/media without credentials", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    expect(uploadRequest()).toEqual({ url: "http://192.168.1.23:8080/api/media", headers: {} });
  });

  it("in a cloud room goes to the room's media with the control key", () => {
    fakeBrowser("https://cloud.example/r/room12345678/#k=c_control", { cloud: true });
    expect(uploadRequest()).toEqual({
      url: "https://cloud.example/api/r/room12345678/media",
      headers: { authorization: "Bearer c_control" },
    });
  });
});
