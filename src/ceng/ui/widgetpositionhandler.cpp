/*
 * Evaluates a widget's four position texts into a rectangle. In each text the parent.* and this.*
 * fields are replaced by current numbers, the text goes to one shared calculator, and the result
 * is truncated to int. IsExpression decides whether the texts need this handler at all.
 */
#include "ceng/ui/widgetpositionhandler.h"

#include <algorithm>
#include <cctype>

#include "ceng/ui/widget.h"
#include "ceng/utils/calculator/calculator.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {
namespace ui {

namespace {

// One evaluator for every widget, made on first use.
CCalculator<double, std::string>& Calculator()
{
    static CCalculator<double, std::string> calculator;
    return calculator;
}

std::string ReplaceFields( const std::string& prefix, const CRect<int>& rect, std::string text )
{
    text = StringReplace( prefix + ".x", std::to_string( rect.x ), text, -1 );
    text = StringReplace( prefix + ".y", std::to_string( rect.y ), text, -1 );
    text = StringReplace( prefix + ".w", std::to_string( rect.w ), text, -1 );
    return StringReplace( prefix + ".h", std::to_string( rect.h ), text, -1 );
}

int EvaluateOne( const CWidget& widget, std::string text )
{
    // A root widget has no parent, so parent fields stay as text.
    if( widget.GetParent() != nullptr )
        text = ReplaceFields( "parent", widget.GetParent()->GetRect(), text );
    text = ReplaceFields( "this", widget.GetRect(), text );
    // Example: "parent.x + parent.w - 25" with parent rectangle (10, 0, 200, 100) becomes "10 +
    // 200 - 25", giving 185.
    return static_cast<int>( Calculator()( text ) );
}

} // namespace

bool CWidgetPositionHandler::IsExpression( const std::string& text )
{
    std::string bare = text;
    bare.erase( std::remove_if( bare.begin(), bare.end(), []( unsigned char c ) { return std::isspace( c ) != 0; } ),
                bare.end() );
    // One leading sign is stripped, so "-5" and "+30" count as plain numbers, while "10px" or
    // "1e3" count as expressions.
    if( bare.size() > 1 && ( bare[ 0 ] == '+' || bare[ 0 ] == '-' ) )
        bare.erase( 0, 1 );
    return bare.find_first_not_of( "1234567890." ) != std::string::npos;
}

CWidgetPositionHandler::CWidgetPositionHandler( const std::string& x, const std::string& y, const std::string& w,
                                                const std::string& h ) :
    myX( x ),
    myY( y ),
    myW( w ),
    myH( h )
{
}

CRect<int> CWidgetPositionHandler::Evaluate( const CWidget& widget ) const
{
    return CRect<int>( EvaluateOne( widget, myX ), EvaluateOne( widget, myY ), EvaluateOne( widget, myW ),
                       EvaluateOne( widget, myH ) );
}

} // namespace ui
} // namespace ceng
