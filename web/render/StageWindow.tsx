// The stage contained and centred in the whole window, with black bars unless transparent.
import { useLayoutEffect, useState, type ReactNode } from "react";
import { stageLayer } from "./layers";
import { fitStage, type StageFit } from "./stage";

export function StageWindow({
  children,
  transparent = false,
}: {
  children: ReactNode;
  transparent?: boolean;
}) {
  const [fit, setFit] = useState<StageFit | null>(null);

  useLayoutEffect(() => {
    const update = () => setFit(fitStage(window.innerWidth, window.innerHeight));
    update();
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, []);

  return (
    <div
      data-stage-window=""
      style={{
        position: "fixed",
        inset: 0,
        overflow: "hidden",
        background: transparent ? "transparent" : "#000",
      }}
    >
      {fit && (
        <div
          data-stage=""
          style={stageLayer(`translate(${fit.x}px, ${fit.y}px) scale(${fit.scale})`)}
        >
          {children}
        </div>
      )}
    </div>
  );
}
