// import_image_dialog.h — Texture > Import Image… and pictures dropped on the browser:
// a picture becomes a TIM in the texture folder, placed in free video memory, after
// the Import Image dialog has shown the source and the result side by side.
#pragma once

#include <QDialog>
#include <QString>

#include "textures/tim_convert.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;

class ImportImageDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog for `image`, read from `path`; the depth offered first is the one
    // SuggestedDepth gives.
    ImportImageDialog(const RgbaImage& image, const QString& path, QWidget* owner);

    // The converted and placed picture (valid when OK is enabled).
    const TimPicture& Picture() const { return picture_; }
    // The options it was converted with, as they are set.
    ConvertOptions Options() const;

    QComboBox* DepthBox() const { return depth_; }
    QCheckBox* DitherBox() const { return dither_; }
    QCheckBox* SemiTransparentBox() const { return semi_; }
    QCheckBox* FitBox() const { return fit_; }
    QLabel* SourceView() const { return source_; }
    QLabel* ResultView() const { return result_; }
    QLabel* ErrorLabel() const { return error_; }
    QLabel* PlaceLabel() const { return place_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

  private:
    // Converts and places the picture with the options as they are set, and shows it.
    void Update();

    RgbaImage image_;
    TimPicture picture_;
    QComboBox* depth_;
    QCheckBox* dither_;
    QCheckBox* semi_;
    QCheckBox* fit_;
    QLabel* source_;
    QLabel* result_;
    QLabel* error_;
    QLabel* place_;
    QDialogButtonBox* buttons_;
};

// Reads the picture at `path` (any format Qt reads; only a regular file, within the
// picture files' limits of size and pixels, checked before decoding), runs the Import
// Image dialog and,
// on OK, writes the new TIM into the texture folder under a name made from the
// picture's (never over a file) and adds it to the library. Returns the new slot, or -1
// when the user cancelled or the picture could not be used (a message says why).
int ImportImageFile(const QString& path);

// The file types the Import Image chooser offers: every picture format Qt reads.
QString ImportImageFilter();
